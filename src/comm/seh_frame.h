/* The structured-exception frame of guarded calls (C, built with clang). */
#ifndef KV_COMM_SEH_FRAME_H
#define KV_COMM_SEH_FRAME_H

#ifdef __cplusplus
extern "C" {
#endif

typedef void (*kv_seh_fn)(void* context);

/* Runs fn(context); 0 when a hardware fault ended it (its code in *code), else 1. */
int kv_seh_run(kv_seh_fn fn, void* context, unsigned long* code);

#ifdef __cplusplus
}
#endif

#endif
