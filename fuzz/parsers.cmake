# Plain-C++ sources of the library that parse outside bytes.
target_sources(kv_parsers PRIVATE
  ${KV_SRC}/cartridge/csic_reply.cpp
  ${KV_SRC}/cartridge/logo_words.cpp
  ${KV_SRC}/cartridge/csic_logo_flags.cpp
  ${KV_SRC}/cartridge/csic_schedule.cpp
  ${KV_SRC}/comm/snmp_ber_parser.cpp
  ${KV_SRC}/comm/snmp_packet.cpp
  ${KV_SRC}/config/language_section.cpp
  ${KV_SRC}/config/setup_data_parser.cpp
  ${KV_SRC}/config/trace_format.cpp
  ${KV_SRC}/interface/job_info.cpp
  ${KV_SRC}/status/ascii_status_decoder.cpp
  ${KV_SRC}/status/binary_status_decoder.cpp
  ${KV_SRC}/status/printer_status_data.cpp
  ${KV_SRC}/status/status_decoder.cpp
  ${KV_SRC}/status/status_tables.cpp)
# The printer simulator's scenario files (user-written) and the engine that plays them.
target_sources(kv_parsers PRIVATE
  ${KV_SRC}/../package/qxapi/byte_text.cpp
  ${KV_SRC}/../package/qxapi/scenario.cpp
  ${KV_SRC}/../package/qxapi/scenario_parser.cpp
  ${KV_SRC}/../package/qxapi/sim_engine.cpp
  ${KV_SRC}/../package/qxapi/status_reply_builder.cpp)
target_include_directories(kv_parsers PRIVATE ${KV_SRC}/../package/qxapi)
