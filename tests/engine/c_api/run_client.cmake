# Makes a practice home with basetool, then runs one engine client on it with PELTA_HOME set.
# -DBASETOOL=… -DHOME=… -DCLIENT="program;args…"
file(REMOVE_RECURSE "${HOME}")
execute_process(COMMAND "${BASETOOL}" --home "${HOME}" create_bd no_ihm RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "basetool create_bd failed: ${rc}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env "PELTA_HOME=${HOME}" QT_QPA_PLATFORM=offscreen ${CLIENT}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "engine client failed: ${rc}")
endif()
