# GCC has no structured exception frames; the few C files that need __try/__except are built
# with clang for the same target and linked into the GCC build as plain objects.
find_program(KV_CLANG NAMES clang clang-14 REQUIRED)

# Adds the object of one such C file to a target.
function(kv_add_seh_object target source)
  get_filename_component(name ${source} NAME_WE)
  get_filename_component(abs ${source} ABSOLUTE)
  set(obj ${CMAKE_CURRENT_BINARY_DIR}/${target}_${name}.o)
  add_custom_command(OUTPUT ${obj}
    COMMAND ${KV_CLANG} --target=x86_64-w64-windows-gnu -fms-extensions -O2 -Wall -Wextra
            -Werror -DUNICODE -D_UNICODE -D_WIN32_WINNT=0x0601 -c ${abs} -o ${obj}
    DEPENDS ${abs} VERBATIM)
  set_source_files_properties(${obj} PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)
  target_sources(${target} PRIVATE ${obj})
endfunction()
