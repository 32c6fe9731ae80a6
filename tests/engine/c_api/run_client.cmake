# Makes a practice home with basetool, then runs one engine client on it with PELTA_HOME set.
# -DBASETOOL=… -DHOME=… -DCLIENT="program;args…" [-DSERVER=1 [-DSEEN_BY=program]]
# SERVER: the home's database goes to a fresh schema on the PostgreSQL server of PELTA_TEST_PG_URL (skipped
# when it is not set, unless PELTA_REQUIRE_PG=1). SEEN_BY: a second home pointing at the same server runs
# "SEEN_BY seen ID 2" on the record the client reported as "stored record ID", while the first home runs
# "SEEN_BY hold 2": both engines are started at once.
file(REMOVE_RECURSE "${HOME}")
set(create_args --home "${HOME}")
if(SERVER)
  set(url "$ENV{PELTA_TEST_PG_URL}")
  if(url STREQUAL "")
    if("$ENV{PELTA_REQUIRE_PG}" STREQUAL "1")
      message(FATAL_ERROR "PostgreSQL required but PELTA_TEST_PG_URL is not set")
    endif()
    message("SKIP: PELTA_TEST_PG_URL is not set")
    return()
  endif()
  string(REGEX REPLACE "[?&]schema=[^&]*" "" url "${url}")
  string(RANDOM LENGTH 10 ALPHABET abcdefghijklmnopqrstuvwxyz0123456789 suffix)
  if(url MATCHES "\\?")
    set(url "${url}&schema=engine_c_${suffix}")
  else()
    set(url "${url}?schema=engine_c_${suffix}")
  endif()
  list(APPEND create_args --database "${url}")
endif()
execute_process(COMMAND "${BASETOOL}" ${create_args} create_bd no_ihm RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "basetool create_bd failed: ${rc}")
endif()
# The clients run an engine without a plate (its start finds no frame): the simulated plate that a new home
# is given is taken out of its engine settings.
file(READ "${HOME}/PELTABOX.INI" engine_ini)
string(REGEX REPLACE "(^|\n)(Interface|NAME)=[^\n]*" "" engine_ini "${engine_ini}")
file(WRITE "${HOME}/PELTABOX.INI" "${engine_ini}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env "PELTA_HOME=${HOME}" QT_QPA_PLATFORM=offscreen ${CLIENT}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out)
message("${out}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "engine client failed: ${rc}")
endif()
if(SERVER)
  # The engine worked on the server: nothing was made in the home for a database.
  if(EXISTS "${HOME}/DATA")
    message(FATAL_ERROR "the engine made ${HOME}/DATA on a home whose database is on a server")
  endif()
  if(SEEN_BY)
    if(NOT out MATCHES "stored record ([0-9]+)")
      message(FATAL_ERROR "the client reported no stored record")
    endif()
    set(id "${CMAKE_MATCH_1}")
    set(second "${HOME}-second")
    file(REMOVE_RECURSE "${second}")
    file(WRITE "${second}/PELTA.INI" "[Main]\r\nDatabase=${url}\r\n")
    file(WRITE "${second}/PELTABOX.INI" "[PLATE]\r\n")
    # The commands of one execute_process run at the same time.
    execute_process(COMMAND ${CMAKE_COMMAND} -E env "PELTA_HOME=${HOME}" QT_QPA_PLATFORM=offscreen
                            "${SEEN_BY}" hold 2
                    COMMAND ${CMAKE_COMMAND} -E env "PELTA_HOME=${second}" QT_QPA_PLATFORM=offscreen
                            "${SEEN_BY}" seen ${id} 2
                    RESULTS_VARIABLE rcs)
    if(NOT rcs STREQUAL "0;0")
      message(FATAL_ERROR "two homes on one server, started at once: ${rcs} (first; second, seeing record ${id})")
    endif()
  endif()
endif()
