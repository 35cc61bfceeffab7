target_sources(k_v6m0rd_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ansi_name.cpp
  ${CMAKE_CURRENT_LIST_DIR}/check_bid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/get_printer_status.cpp
  ${CMAKE_CURRENT_LIST_DIR}/guarded_call.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qx_api.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qx_api_base.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qx_api_channel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qx_api_lock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sized_read.cpp
  ${CMAKE_CURRENT_LIST_DIR}/status_buffers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wagent_control.cpp)
target_sources(k_v6m0rd_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/snmp_packet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/snmp_ber_parser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/snmp_settings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qx_stat_channel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/detail_qx_status.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qx_api_ex.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qx_api_ex2.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qx_cmd_queue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qx_cmd_chnl.cpp)
kv_add_seh_object(k_v6m0rd_core ${CMAKE_CURRENT_LIST_DIR}/seh_frame.c)
