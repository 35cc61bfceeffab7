// Turns status replies (or a status number chosen by the caller) into CPrinterStatus objects:
// decoding, the status tables and the choice of the trouble-shooting offer. The byte-level work
// lives in status_decoder and status_tables so that it stays free of platform code.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "config/win_handles.h"
#include "status/printer_status.h"
#include "status/printer_status_data.h"
#include "status/status_class_info.h"

class TraceScope;

class CStatusInfo {
  public:
    // datFile: the model data file; its language section holds the trouble-shooting switches.
    // Empty: no trouble-shooting offer is looked up.
    explicit CStatusInfo(std::wstring datFile = {});
    virtual ~CStatusInfo() = default;
    CStatusInfo(CStatusInfo&&) = default;
    CStatusInfo& operator=(CStatusInfo&&) = default;

    // 1 when the reply decoded and held a state field, else 0; see status_decoder.h.
    static int ConvertAsciiStatus(PrinterStatusData* record, const uint8_t* buffer, int length);
    static int ConvertBinaryStatus(PrinterStatusData* record, const uint8_t* buffer, int length);

    // A status object for the reply, or for forcedStatusNo when that is not 0; null when the
    // reply cannot be decoded. networkFlag: the channel mode's network bit (0x8000) or 0.
    std::unique_ptr<CPrinterStatus> CreateStatusObject(uint32_t channel, const uint8_t* reply,
                                                       int replyLength, int32_t forcedStatusNo,
                                                       uint32_t networkFlag, uint32_t resetMark);
    // The status number of a decoded record; 0 when no row matches.
    static int32_t GetStatusNo(const PrinterStatusData& record);
    // Index of the status-information row, or -1.
    static int SearchStatusInfo(int32_t format, int32_t statusNo);
    // 1 when the spooler marks the printer as working offline; 0 otherwise or on failure.
    static int CheckPrinterOffline(const std::wstring& printerName);
    // Fills the trouble-dialog members from the row that info points to.
    void SetTroubleDialogInfo(StatusClassInfo* info) const;

    // Keeps each row's trouble-shooting choice for the interpreter's lifetime (polling asks
    // often and needs no fresh answer; the choice loads the utility module).
    void KeepTroubleChoices(bool keep) { m_bKeepTrouble = keep; }

    const std::wstring& DatFileName() const { return m_strDatFile; }
    // 1 when the system has a handler for ".HTM".
    int HtmlFlag() const { return m_bHtml; }

  private:
    // Decodes a "@BDC" reply into *record and picks its status number; false when refused.
    static bool ConvertStatusInfo(PrinterStatusData* record, const uint8_t* reply, int length,
                                  int32_t* statusNo);
    // The utility module's offer (kinds 3 to 6); false when it offers none.
    bool SetUtilityTrouble(const int32_t* row, TroubleDialogInfo* ts, TraceScope& trace) const;
    // The utility module, loaded on first need and kept until this object ends or the printer
    // names another one: loading and freeing it at every look-up costs time, memory and
    // handles in hosts that poll all day.
    HMODULE UtilityModule(const std::wstring& name) const;

    std::wstring m_strDatFile;
    int m_bHtml = 0;
    bool m_bKeepTrouble = false;
    std::map<int, TroubleDialogInfo> m_TroubleCache;  // by status-information row
    mutable std::wstring m_strUtilityDll;             // the name m_hUtility was loaded by
    mutable UniqueModule m_hUtility;
};
