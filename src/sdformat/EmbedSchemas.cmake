# Writes a C++ source that embeds every schema/<version>/<name>.sdf file as a
# raw string literal. Run with -DSCHEMA_DIR=<dir> -DOUTPUT=<file>.
file(GLOB schema_files RELATIVE ${SCHEMA_DIR} ${SCHEMA_DIR}/*/*.sdf)
list(SORT schema_files)

set(delimiter "sdf_schema")
set(body "")
foreach(relative IN LISTS schema_files)
  get_filename_component(version ${relative} DIRECTORY)
  get_filename_component(name ${relative} NAME)
  file(READ ${SCHEMA_DIR}/${relative} text)
  string(FIND "${text}" ")${delimiter}\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${relative} contains the raw string delimiter ${delimiter}")
  endif()
  string(APPEND body "    {\"${version}\", \"${name}\", R\"${delimiter}(${text})${delimiter}\"},\n")
endforeach()

set(content "// Generated from the schema folder at build time; do not edit.
#include \"sdformat/BuiltinSchemas.h\"

namespace sdf {

namespace {
const BuiltinSchema schemas[] = {
${body}};
} // namespace

std::span<const BuiltinSchema> builtinSchemas()
{
    return schemas;
}

} // namespace sdf
")

# Rewrite only on change so an unrelated re-run does not force a recompile.
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} previous)
  if(previous STREQUAL content)
    return()
  endif()
endif()
file(WRITE ${OUTPUT} "${content}")
