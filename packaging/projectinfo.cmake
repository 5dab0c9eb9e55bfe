# SPDX-License-Identifier: GPL-3.0-or-later
# Who answers for Tervalink and where it lives on the web, read from the Debian control file and
# the newest entry of the changelog (packaging/debian/), so that each is set in one place: the
# Maintainer field is the contact of the packages, of the software centres' metadata and of the
# program's about and save failure boxes; the changelog's newest entry is the release.
#   TERVALINK_DEVELOPER_NAME    the Maintainer's name, e.g. "Tervalink developers"
#   TERVALINK_CONTACT_ADDRESS   the Maintainer's e-mail address
#   TERVALINK_HOMEPAGE          the Homepage field
#   TERVALINK_RELEASE_DATE      the date of the newest changelog entry, YYYY-MM-DD
set(debian_dir ${CMAKE_CURRENT_LIST_DIR}/debian)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${debian_dir}/control ${debian_dir}/changelog)

file(STRINGS ${debian_dir}/control maintainer REGEX "^Maintainer:" LIMIT_COUNT 1)
if(NOT maintainer MATCHES "^Maintainer: *([^<]*[^< ]) *<([^>@ ]+@[^> ]+)>$")
    message(FATAL_ERROR "packaging/debian/control: the Maintainer field must read "
                        "\"Name <address>\", not \"${maintainer}\"")
endif()
set(TERVALINK_DEVELOPER_NAME ${CMAKE_MATCH_1})
set(TERVALINK_CONTACT_ADDRESS ${CMAKE_MATCH_2})

file(STRINGS ${debian_dir}/control homepage REGEX "^Homepage:" LIMIT_COUNT 1)
if(NOT homepage MATCHES "^Homepage: *(https://[^ ]+/)$")
    message(FATAL_ERROR "packaging/debian/control: the Homepage field must be an https address "
                        "ending in /, not \"${homepage}\"")
endif()
set(TERVALINK_HOMEPAGE ${CMAKE_MATCH_1})

# The first line names the version, the first trailer line the date:
#   tervalink (2.2) unstable; urgency=medium
#    -- Name <address>  Fri, 18 Dec 2026 12:00:00 +0000
file(STRINGS ${debian_dir}/changelog first_line LIMIT_COUNT 1)
if(NOT first_line MATCHES "^tervalink \\(([^)]+)\\)")
    message(FATAL_ERROR "packaging/debian/changelog: no version in \"${first_line}\"")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "packaging/debian/changelog: its newest entry is version "
                        "${CMAKE_MATCH_1}, the project's is ${PROJECT_VERSION}: add an entry")
endif()
file(STRINGS ${debian_dir}/changelog trailer REGEX "^ -- " LIMIT_COUNT 1)
if(NOT trailer MATCHES ">  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    message(FATAL_ERROR "packaging/debian/changelog: no date in \"${trailer}\"")
endif()
set(day ${CMAKE_MATCH_1})
set(year ${CMAKE_MATCH_3})
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${CMAKE_MATCH_2} month)
if(month LESS 0)
    message(FATAL_ERROR "packaging/debian/changelog: no month in \"${trailer}\"")
endif()
math(EXPR month "${month} + 1")
string(LENGTH "${day}" day_digits)
if(day_digits EQUAL 1)
    set(day 0${day})
endif()
if(month LESS 10)
    set(month 0${month})
endif()
set(TERVALINK_RELEASE_DATE ${year}-${month}-${day})
