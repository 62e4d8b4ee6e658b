# Checks of the source tree itself (no library under test).
pipe_add_gtests(DIR ${CMAKE_CURRENT_LIST_DIR})
