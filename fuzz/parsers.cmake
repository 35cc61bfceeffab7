# Plain-C++ sources of the library that parse outside bytes.
target_sources(kv_parsers PRIVATE
  ${KV_SRC}/config/language_section.cpp
  ${KV_SRC}/config/trace_format.cpp)
