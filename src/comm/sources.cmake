target_sources(k_v6m0rd_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/guarded_call.cpp)
