# The motion preview: the timing chart, its window, and the chart export the command line uses.
find_package(Qt6 REQUIRED COMPONENTS Widgets Svg)

add_library(kanbelogen_preview STATIC
  ${CMAKE_CURRENT_LIST_DIR}/preview_chart_model.cpp
  ${CMAKE_CURRENT_LIST_DIR}/preview_chart_painter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/preview_chart_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/preview_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/preview_launcher.cpp
  ${CMAKE_CURRENT_LIST_DIR}/preview_chart_export.cpp)
set_target_properties(kanbelogen_preview PROPERTIES AUTOMOC ON)
target_include_directories(kanbelogen_preview PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(kanbelogen_preview PUBLIC kanbelogen_conversion Qt6::Widgets Qt6::Svg)

if(KANBELOGEN_BUILD_TESTS)
  kanbelogen_add_test(preview_chart_model_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/preview_chart_model_test.cpp LIBS kanbelogen_preview)
  kanbelogen_add_test(preview_window_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/preview_window_test.cpp
    LIBS kanbelogen_preview kanbelogen_ui_test_main Qt6::Test QT)
  kanbelogen_add_test(preview_launcher_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/preview_launcher_test.cpp
    LIBS kanbelogen_preview kanbelogen_ui_test_main QT)
  kanbelogen_add_test(preview_chart_export_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/preview_chart_export_test.cpp
    LIBS kanbelogen_preview kanbelogen_ui_test_main QT)
  # Starts its own offscreen application, as the command line does: no QT platform set here.
  kanbelogen_add_test(preview_chart_export_headless_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/preview_chart_export_headless_test.cpp LIBS kanbelogen_preview)
  # Spawns rsvg-convert and the program.
  add_executable(preview_svg_rsvg_test ${CMAKE_CURRENT_LIST_DIR}/preview_svg_rsvg_test.cpp)
  target_link_libraries(preview_svg_rsvg_test PRIVATE kanbelogen_preview GTest::gtest
    GTest::gtest_main)
  add_dependencies(preview_svg_rsvg_test kanbelogen)
  target_compile_definitions(preview_svg_rsvg_test PRIVATE
    KANBELOGEN_PROGRAM="$<TARGET_FILE:kanbelogen>"
    KANBELOGEN_EXAMPLES="${PROJECT_SOURCE_DIR}/examples")
  gtest_discover_tests(preview_svg_rsvg_test
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS slow TIMEOUT 300)
endif()

# The main window opens the preview.
target_link_libraries(kanbelogen_ui PUBLIC kanbelogen_preview)

if(KANBELOGEN_BUILD_TESTS)
  # The preview opened from the main window.
  kanbelogen_add_test(preview_main_window_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/preview_main_window_test.cpp
    LIBS kanbelogen_ui kanbelogen_ui_test_main Qt6::Test QT)
endif()
