// The progress-meter interface's job record and its constants. Byte layout only, no platform
// headers, so that the record and the rules around it also build natively.
#pragma once

#include <cstddef>
#include <cstdint>

// Information kinds of KVMA_GetJobInfo / KVMA_SetJobInfo.
constexpr uint32_t KVM_JOBINFO_WINJOBID = 3;
constexpr uint32_t KVM_JOBINFO_HOSTINFO = 4;
constexpr uint32_t KVM_JOBINFO_PAPERID = 21;
constexpr uint32_t KVM_JOBINFO_INKSET = 22;
constexpr uint32_t KVM_JOBINFO_DOCUMENT = 23;
constexpr uint32_t KVM_JOBINFO_PAPERSOURCE = 24;
constexpr uint32_t KVM_JOBINFO_MEDIATYPE = 25;
constexpr uint32_t KVM_JOBINFO_PAPERSIZE = 26;
constexpr uint32_t KVM_JOBINFO_JOBSTATUS = 101;
constexpr uint32_t KVM_JOBINFO_SHEETS = 102;
constexpr uint32_t KVM_JOBINFO_PROGRESS = 103;
constexpr uint32_t KVM_JOBINFO_REMAINTIME = 104;
constexpr uint32_t KVM_JOBINFO_COMMAND = 201;
constexpr uint32_t KVM_JOBINFO_DELREASON = 202;
constexpr uint32_t KVM_JOBINFO_WAITREASON = 203;

// Values of KVM_JOBINFO_COMMAND.
constexpr uint32_t KVM_COMMAND_PAUSE = 1;
constexpr uint32_t KVM_COMMAND_RESUME = 2;
constexpr uint32_t KVM_COMMAND_DELETE = 3;
constexpr uint32_t KVM_COMMAND_BKSAVE = 10;
constexpr uint32_t KVM_COMMAND_CONTIN_MSGON = 11;
constexpr uint32_t KVM_COMMAND_CONTIN_MSGOFF = 12;
constexpr uint32_t KVM_COMMAND_CLSAVE = 13;
constexpr uint32_t KVM_COMMAND_CLCONT_MSGON = 14;
constexpr uint32_t KVM_COMMAND_CLCONT_MSGOFF = 15;

// Job status word bits.
constexpr uint32_t KVM_JOBSTATUS_DELETING = 0x08;
constexpr uint32_t KVM_JOBSTATUS_PAUSED = 0x10;

// Wait-reason bits: 1 cartridge check, 2 and 4 double-sided printing, 32 black-ink save.
constexpr uint32_t KVM_WAIT_CARTRIDGE = 0x1;
constexpr uint32_t KVM_WAIT_INKSET = 0x8;  // fetch the ink-set data
constexpr uint32_t KVM_WAIT_BKSAVE = 0x20;
constexpr uint32_t KVM_WAIT_NOTICE = 0x2000;   // a newly found job asks for message 1056
constexpr uint32_t KVM_WAIT_ACK = 0x80000000;  // acknowledged by the meter alone

constexpr size_t kPMNameChars = 64;  // 63 characters and a terminator

#pragma pack(push, 1)
struct PMHostInfo {
    uint8_t byLength;
    uint8_t byHost;
    uint8_t byData[32];
};

struct PMJobRecord {
    uint32_t dwJobId;
    uint32_t dwParam;  // option of the job in the job list; 0: no progress information
    char16_t szDocument[kPMNameChars];
    uint16_t wPaperSource;
    uint16_t wMediaType;
    uint16_t wPaperSize;
    char16_t szPaperSource[kPMNameChars];
    char16_t szMediaType[kPMNameChars];
    char16_t szPaperSize[kPMNameChars];
    uint16_t wReserved1;
    uint32_t dwJobStatus;
    uint32_t dwSheets1;
    uint32_t dwSheets2;
    uint32_t dwProgress;
    uint32_t dwProgressMax;
    uint32_t dwRemainTimeValid;
    uint32_t dwRemainTime;
    PMHostInfo HostInfo;
    uint16_t wReserved2;
    uint32_t dwHostInfoResult;
};

struct PMPaperId {
    uint16_t wPaperSource;
    uint16_t wMediaType;
    uint16_t wPaperSize;
};

// Ink-set data of KVM_JOBINFO_INKSET.
struct PMInkSetID {
    uint16_t wICNum;
    uint16_t wOPIC[31];
};
#pragma pack(pop)

static_assert(sizeof(PMJobRecord) == 596);
static_assert(offsetof(PMJobRecord, szDocument) == 8);
static_assert(offsetof(PMJobRecord, wPaperSource) == 136);
static_assert(offsetof(PMJobRecord, szPaperSource) == 142);
static_assert(offsetof(PMJobRecord, szMediaType) == 270);
static_assert(offsetof(PMJobRecord, szPaperSize) == 398);
static_assert(offsetof(PMJobRecord, dwJobStatus) == 528);
static_assert(offsetof(PMJobRecord, dwSheets1) == 532);
static_assert(offsetof(PMJobRecord, dwProgress) == 540);
static_assert(offsetof(PMJobRecord, dwRemainTimeValid) == 548);
static_assert(offsetof(PMJobRecord, dwRemainTime) == 552);
static_assert(offsetof(PMJobRecord, HostInfo) == 556);
static_assert(offsetof(PMJobRecord, dwHostInfoResult) == 592);
static_assert(sizeof(PMHostInfo) == 34);
static_assert(sizeof(PMPaperId) == 6);
static_assert(sizeof(PMInkSetID) == 64);
