# Dialog bases: every dialog of the library is built on one of these.
target_sources(k_v6m0rd_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/dialog_base.cpp
  ${CMAKE_CURRENT_LIST_DIR}/modal_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/modeless_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scaled_bitmap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scaled_icon.cpp
  ${CMAKE_CURRENT_LIST_DIR}/thread_dpi_scope.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_dpi.cpp)
