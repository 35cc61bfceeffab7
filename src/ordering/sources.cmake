# Ink ordering, the ink monitor pop-ups, web links, the purchase question and the promotions.
target_sources(k_v6m0rd_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ink_order_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/command_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/io_url_key.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ink_order.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ink_monitor.cpp)
# The tray side's ordering pop-ups and its package pop-up.
target_sources(k_v6m0rd_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/tray_ink_record.cpp
  ${CMAKE_CURRENT_LIST_DIR}/brusal_popup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/package_popup_dlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/package_popup.cpp)
target_sources(k_v6m0rd_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/web_address.cpp
  ${CMAKE_CURRENT_LIST_DIR}/go_korva_url.cpp
  ${CMAKE_CURRENT_LIST_DIR}/web_links.cpp
  ${CMAKE_CURRENT_LIST_DIR}/purchase_question.cpp
  ${CMAKE_CURRENT_LIST_DIR}/kv_promo_dlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/promotion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ink_status_reader.cpp)
