// Monitoring: periods and texts the polling side needs.
#pragma once

#define IDS_MONITOR_PERIOD 1340  // local polling period in seconds, as decimal text
