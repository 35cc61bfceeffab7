# The logo texts of genuine cartridges: settings of the build (see cartridge/logo_words.h).
set(KV_LOGO_WORD1 "KORVA" CACHE STRING "Logo text 1 of a genuine cartridge (one word)")
set(KV_LOGO_WORD2 "KORVA-INKS" CACHE STRING "Logo text 2 of a genuine cartridge (one word)")
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/logo_words.cpp PROPERTIES
  COMPILE_DEFINITIONS "KV_LOGO_WORD1=${KV_LOGO_WORD1};KV_LOGO_WORD2=${KV_LOGO_WORD2}")
target_sources(k_v6m0rd_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/csic_reply.cpp
  ${CMAKE_CURRENT_LIST_DIR}/logo_words.cpp
  ${CMAKE_CURRENT_LIST_DIR}/csic_logo_flags.cpp
  ${CMAKE_CURRENT_LIST_DIR}/csic_schedule.cpp
  ${CMAKE_CURRENT_LIST_DIR}/csic_status_check.cpp
  ${CMAKE_CURRENT_LIST_DIR}/csic_ii_status_check.cpp
  ${CMAKE_CURRENT_LIST_DIR}/csic_warn_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tavor_wait_dlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ink_info_dlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/csic_wait_dialog.cpp)
