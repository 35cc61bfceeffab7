# Status window controller: its rules, the request parser, placement, notices and sounds.
target_sources(k_v6m0rd_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/detail_comm_notice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/detail_condition.cpp
  ${CMAKE_CURRENT_LIST_DIR}/detail_position.cpp
  ${CMAKE_CURRENT_LIST_DIR}/detail_progress_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/detail_request.cpp
  ${CMAKE_CURRENT_LIST_DIR}/detail_sound_player.cpp
  ${CMAKE_CURRENT_LIST_DIR}/detail_sound_rule.cpp
  ${CMAKE_CURRENT_LIST_DIR}/detail_start.cpp
  ${CMAKE_CURRENT_LIST_DIR}/detail_status_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/detail_window_place.cpp)
target_link_libraries(k_v6m0rd_core PUBLIC winmm)
