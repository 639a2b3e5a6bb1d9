# Checks the AppStream metainfo: appstreamcli accepts it offline; its newest release is the
# project's version, so a version bump cannot ship without its release entry; and its screenshot
# is an https address of the screenshot kept in the source tree.
# Inputs: METAINFO_FILE, APP_ID, PROJECT_VERSION, SOURCE_DIR.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/test_support.cmake")

packaging_require_program(appstreamcli appstreamcli appstream)
packaging_run(report "${appstreamcli}" validate --no-net --explain "${METAINFO_FILE}")

file(READ "${METAINFO_FILE}" metainfo)
string(REGEX MATCH "<release [^>]*version=\"([^\"]*)\"" release "${metainfo}")
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  packaging_fail("the newest release in the metainfo is \"${CMAKE_MATCH_1}\", "
    "but the project's version is ${PROJECT_VERSION}: add a <release> entry for it")
endif()

string(REGEX MATCH "<launchable type=\"desktop-id\">([^<]*)</launchable>" launchable "${metainfo}")
if(NOT CMAKE_MATCH_1 STREQUAL "${APP_ID}.desktop")
  packaging_fail("launchable is \"${CMAKE_MATCH_1}\", expected \"${APP_ID}.desktop\"")
endif()

string(REGEX MATCH "<image type=\"source\">([^<]*)</image>" image "${metainfo}")
set(screenshot "${CMAKE_MATCH_1}")
if(NOT screenshot MATCHES "^https://[^/]+/.*/v${PROJECT_VERSION}/(docs/[^/]+\\.png)$")
  packaging_fail("screenshot \"${screenshot}\" is not an https address of a docs/ image at the "
    "release tag v${PROJECT_VERSION}")
endif()
if(NOT EXISTS "${SOURCE_DIR}/${CMAKE_MATCH_1}")
  packaging_fail("the screenshot's image ${CMAKE_MATCH_1} is not in the source tree")
endif()
