// A sample printer served by the printer simulator, with a private user hive, for the query
// exports. The exports are built into the test program, so the library's process-wide state
// is the test's to inspect.
#pragma once

#include <memory>
#include <string>

#include "support/sim_scenario.h"
#include "config/sample_package.h"
#include "config/win_handles.h"

inline constexpr char kUsbChannels[] =
    "channel = 0x10000005 0x0007\nchannel = 4 0x0004\n[status 4]\nreply = ascii st=04\n";
inline constexpr char kNetworkChannels[] =
    "channel = 4 0x8004\nchannel = 0x10000005 0x8007\n[status 4]\nreply = ascii st=04\n";

class QueryPrinter {
  public:
    // model: what the printer's device ID reports; channels: the scenario's channel lines.
    QueryPrinter(const std::string& model = "KV-1000", const std::string& channels = kUsbChannels,
                 const std::string& extra = {});
    bool Ready() const { return m_printer->Added(); }
    const wchar_t* Name() const { return m_printer->Name().c_str(); }
    std::string AnsiName() const;
    SimScenario& Sim() { return *m_sim; }

  protected:
    // A printer of the given driver (empty: the sample's).
    QueryPrinter(const std::wstring& driverName, const std::string& model,
                 const std::string& channels, const std::string& extra);

  private:
    ScopedUserHive m_hive;
    std::unique_ptr<ScopedPrinter> m_printer;
    std::unique_ptr<SimScenario> m_sim;
};

// A query printer of a driver of its own, whose model data file the test may edit.
class OwnDriverQueryPrinter : private PrivateDriver, public QueryPrinter {
  public:
    explicit OwnDriverQueryPrinter(const std::string& model = "KV-1000",
                                   const std::string& channels = kUsbChannels)
        : QueryPrinter(PrivateDriver::Name(), model, channels, {}) {}
    using QueryPrinter::Name;
    bool Ready() const { return PrivateDriver::Ready() && QueryPrinter::Ready(); }
    // Writes one value of the model's section in the driver's own model data file.
    void SetModelValue(const wchar_t* key, int value) const;
};

// Holds the library-use guard the way another process would, while it lives.
class ForeignGuard {
  public:
    ForeignGuard();
    ~ForeignGuard();
    ForeignGuard(const ForeignGuard&) = delete;
    ForeignGuard& operator=(const ForeignGuard&) = delete;

  private:
    UniqueHandle m_hMutex;
};
