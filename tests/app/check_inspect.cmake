# Writes the sample designs with corvalen-inspect, then inspects each: one valid "Body 1", no errors.
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${INSPECT} --write-samples ${WORK_DIR} RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "--write-samples failed (${rc}): ${err}")
endif()
file(GLOB samples ${WORK_DIR}/*.cvln)
list(LENGTH samples count)
if(NOT count EQUAL 5)
  message(FATAL_ERROR "expected 5 sample files, found ${count}")
endif()
foreach(sample ${samples})
  execute_process(COMMAND ${INSPECT} ${sample} --export ${sample}.step OUTPUT_VARIABLE out RESULT_VARIABLE rc
                  ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "inspecting ${sample} failed (${rc}): ${err}")
  endif()
  string(JSON bodies LENGTH "${out}" bodies)
  string(JSON body_name GET "${out}" bodies 0 name)
  string(JSON valid GET "${out}" bodies 0 valid)
  if(NOT bodies EQUAL 1 OR NOT body_name STREQUAL "Body 1" OR NOT valid)
    message(FATAL_ERROR "${sample}: expected one valid Body 1:\n${out}")
  endif()
  string(JSON features LENGTH "${out}" features)
  math(EXPR last "${features} - 1")
  foreach(i RANGE ${last})
    string(JSON error ERROR_VARIABLE no_error GET "${out}" features ${i} error)
    if(NOT "${error}" STREQUAL "" AND NOT "${error}" STREQUAL "null" AND NOT "${error}" MATCHES "NOTFOUND$")
      message(FATAL_ERROR "${sample}: feature ${i} failed: ${error}")
    endif()
  endforeach()
  if(NOT EXISTS ${sample}.step)
    message(FATAL_ERROR "${sample}: no STEP export")
  endif()
endforeach()
execute_process(COMMAND ${INSPECT} ${WORK_DIR}/missing.cvln RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc EQUAL 0 OR NOT err MATCHES "^corvalen-inspect: [^\n]+\n$")
  message(FATAL_ERROR "a missing file must fail with one line on standard error, got ${rc}: ${err}")
endif()
# Inspects a design whose feature `index` fails: standard output must still be the JSON report alone,
# with that feature's error matching `error`, and standard error must match `log` (the failed feature's
# line, the kernel's own text).
function(check_failing_design project index error log)
  execute_process(COMMAND ${INSPECT} ${project} OUTPUT_VARIABLE out RESULT_VARIABLE rc ERROR_VARIABLE err)
  string(JSON found ERROR_VARIABLE parse_error GET "${out}" features ${index} error)
  if(NOT rc EQUAL 0 OR parse_error OR NOT found MATCHES "${error}")
    message(FATAL_ERROR "${project}: standard output must be the JSON report (${rc}, ${parse_error}):\n${out}")
  endif()
  if(NOT err MATCHES "${log}")
    message(FATAL_ERROR "${project}: standard error must hold \"${log}\", got: ${err}")
  endif()
endfunction()
file(WRITE ${WORK_DIR}/failing.cvln [=[{"format": "Corvalen", "features": [
  {"feature_id": "aaaa0001", "name": "Box", "feature_type": "box", "parameters": {}},
  {"feature_id": "aaaa0002", "name": "Extrude", "feature_type": "extrude", "parameters": {"sketch_name": "Nowhere"}}]}]=])
check_failing_design(${WORK_DIR}/failing.cvln 1 "Nowhere" "Feature 'Extrude' execution failed: ")
# A model file the kernel's reader complains about in its own words.
file(WRITE ${WORK_DIR}/junk.brep "not a brep file\n")
file(WRITE ${WORK_DIR}/junk.cvln [=[{"format": "Corvalen", "features": [
  {"feature_id": "aaaa0001", "name": "Import: junk", "feature_type": "import", "parameters": {"filepath": "]=]
     ${WORK_DIR}/junk.brep [=["}}]}]=])
check_failing_design(${WORK_DIR}/junk.cvln 0 "^Could not read BREP file: ${WORK_DIR}/junk.brep$"
                     "File was not written with this version of the topology")
# A body made from a mesh: valid by the checks its read made, without the kernel's check of each facet.
set(cube "solid cube\n")
foreach(facet "0 0 0;0 10 0;10 10 0" "0 0 0;10 10 0;10 0 0" "0 0 10;10 0 10;10 10 10" "0 0 10;10 10 10;0 10 10"
              "0 0 0;10 0 0;10 0 10" "0 0 0;10 0 10;0 0 10" "0 10 0;0 10 10;10 10 10" "0 10 0;10 10 10;10 10 0"
              "0 0 0;0 0 10;0 10 10" "0 0 0;0 10 10;0 10 0" "10 0 0;10 10 0;10 10 10" "10 0 0;10 10 10;10 0 10")
  string(REPLACE ";" "\nvertex " corners "${facet}")
  string(APPEND cube "facet normal 0 0 0\nouter loop\nvertex ${corners}\nendloop\nendfacet\n")
endforeach()
file(WRITE ${WORK_DIR}/cube.stl "${cube}endsolid cube\n")
file(WRITE ${WORK_DIR}/cube.cvln [=[{"format": "Corvalen", "features": [
  {"feature_id": "aaaa0001", "name": "Import: cube", "feature_type": "import", "parameters": {"filepath": "]=]
     ${WORK_DIR}/cube.stl [=["}}]}]=])
execute_process(COMMAND ${INSPECT} ${WORK_DIR}/cube.cvln OUTPUT_VARIABLE out RESULT_VARIABLE rc ERROR_VARIABLE err)
string(JSON valid ERROR_VARIABLE parse_error GET "${out}" bodies 0 valid)
string(JSON volume ERROR_VARIABLE parse_error GET "${out}" bodies 0 volume)
if(NOT rc EQUAL 0 OR parse_error OR NOT valid OR NOT volume MATCHES "^1000(\\.0+)?$")
  message(FATAL_ERROR "the STL cube must be one valid body of 1000 mm3 (${rc}, ${parse_error}):\n${out}\n${err}")
endif()
# What is not a regular file is refused in words, at once.
execute_process(COMMAND mkfifo ${WORK_DIR}/pipe.cvln)
foreach(path ${WORK_DIR}/pipe.cvln ${WORK_DIR} /dev/zero)
  execute_process(COMMAND ${INSPECT} ${path} RESULT_VARIABLE rc ERROR_VARIABLE err TIMEOUT 10)
  if(rc EQUAL 0 OR NOT err STREQUAL "corvalen-inspect: Project file '${path}' is not a regular file.\n")
    message(FATAL_ERROR "${path} must be refused as not a regular file, got ${rc}: ${err}")
  endif()
endforeach()
