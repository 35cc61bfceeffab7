# Dialogs of a waiting print job and the trouble-shooting page dialog.
target_sources(k_v6m0rd_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/double_sides_dlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ink_save_judgment_dlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/job_wait_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/trouble_page_dlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/trouble_pages.cpp)
