cmake_minimum_required(VERSION 3.20)
# The shared-numbers check: message text numbers are named in
# config/text_numbers.h and help contexts in config/help_contexts.h, each
# number once and nowhere else; GetText, ShowMessageBox, ShowMessage and
# the help requests take names, never bare numbers. Run with
# -DQB_SOURCE_DIR=...; reports every offending line and fails when there is
# one.

set(texts_header src/config/text_numbers.h)
set(help_header src/config/help_contexts.h)

# Constants whose names look like a text or help number but are none: sizes
# and positions, and the framework's own contexts (ui includes nothing of
# config).
set(allowed
    "src/editor/editor_view.h:kTextColumns"  # characters per line
    "src/editor/info_window.cc:kTextColumn"  # a column of the window
    "src/editor/message_window.cc:kTextMargin"  # cells from the edges
    "src/launch/environments_dialog.cc:kTextLength"  # a field's length
    "src/ui/commands.h:hcNoContext"
    "src/ui/commands.h:hcDragging")

set(failures "")

# A name given a number: a constant, an enumerator or a macro.
set(name_pattern "(k(Text|Help)[A-Z][A-Za-z0-9]*|hc[A-Z][A-Za-z0-9]*)")
set(definitions
    "constexpr[^=]* ${name_pattern}[ \t]*=[ \t]*[0-9]+([^0-9x]|$)"
    "^[ \t]*${name_pattern}[ \t]*=[ \t]*[0-9]+([^0-9x]|$)"
    "#define[ \t]+${name_pattern}[ \t]+[0-9]+")
set(bare_call "(GetText|ShowMessageBox|ShowMessage|ShowHelp|showHelp)\\((config::)?[0-9]")

file(GLOB_RECURSE sources RELATIVE ${QB_SOURCE_DIR} ${QB_SOURCE_DIR}/src/*.h ${QB_SOURCE_DIR}/src/*.cc)
foreach(f IN LISTS sources)
  if(f STREQUAL texts_header OR f STREQUAL help_header)
    continue()
  endif()
  file(STRINGS ${QB_SOURCE_DIR}/${f} lines REGEX "k(Text|Help)|hc[A-Z]|\\([0-9]")
  foreach(line IN LISTS lines)
    foreach(definition IN LISTS definitions)
      if(line MATCHES "${definition}")
        set(name "${CMAKE_MATCH_1}")
        if(NOT "${f}:${name}" IN_LIST allowed)
          string(APPEND failures "${f}: ${name} is given a number outside config's headers: ${line}\n")
        endif()
        break()
      endif()
    endforeach()
    if(line MATCHES "${bare_call}")
      string(APPEND failures "${f}: a bare number where a text or help name belongs: ${line}\n")
    endif()
  endforeach()
endforeach()

# Within each header, every number and every name once.
foreach(header IN ITEMS ${texts_header} ${help_header})
  file(STRINGS ${QB_SOURCE_DIR}/${header} lines REGEX "^[ \t]*(constexpr int )?(k[A-Za-z0-9]+|hc[A-Za-z0-9]+) = -?[0-9]+[^0-9x]")
  set(names "")
  set(numbers "")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "(k[A-Za-z0-9]+|hc[A-Za-z0-9]+) = (-?[0-9]+)" pair "${line}")
    set(name "${CMAKE_MATCH_1}")
    set(number "${CMAKE_MATCH_2}")
    if(name IN_LIST names)
      string(APPEND failures "${header}: ${name} is defined twice\n")
    endif()
    if(DEFINED owner_${number})
      string(APPEND failures "${header}: ${number} is named ${owner_${number}} and ${name}\n")
    endif()
    list(APPEND names ${name})
    set(owner_${number} ${name})
  endforeach()
  foreach(line IN LISTS lines)
    string(REGEX MATCH "= (-?[0-9]+)" pair "${line}")
    unset(owner_${CMAKE_MATCH_1})
  endforeach()
endforeach()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
