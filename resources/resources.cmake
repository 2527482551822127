# Compiles the artwork in. Every file named in resources/manifest.txt becomes
# bytes in a generated table (ProgramResources) that RegisterProgramResources()
# hands to the platform's registry. Included from the project, this file sets up the
# build step; run with -P, it is that step. A changed picture, manifest or
# this file regenerates the source.

if(CMAKE_SCRIPT_MODE_FILE)
  # ---- the build step: MANIFEST, DIR and OUT come from the command line
  file(STRINGS ${MANIFEST} lines)
  set(body "")
  set(data "")
  set(n 0)
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*(#|$)")
      continue()
    endif()
    string(REGEX MATCHALL "[^ \t]+" parts "${line}")
    list(LENGTH parts count)
    if(NOT count EQUAL 3)
      message(FATAL_ERROR "manifest: expected KIND NAME FILE, got: ${line}")
    endif()
    list(GET parts 0 kind)
    list(GET parts 1 name)
    list(GET parts 2 path)
    if(kind STREQUAL "BITMAP")
      set(type "platform::ResourceBitmap")
    elseif(kind STREQUAL "ICON")
      set(type "platform::ResourceIcon")
    else()
      message(FATAL_ERROR "manifest: unknown kind ${kind}")
    endif()
    if(NOT name MATCHES "^[A-Za-z0-9_]+$")
      message(FATAL_ERROR "manifest: a name is letters, digits and underscores: ${name}")
    endif()
    file(READ ${DIR}/${path} hex HEX)
    string(LENGTH "${hex}" hexLength)
    math(EXPR size "${hexLength} / 2")
    if(size EQUAL 0)
      set(bytes "0")
    else()
      string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
      # Sixteen bytes to a line.
      string(REPEAT "0x[0-9a-f][0-9a-f]," 16 line16)
      string(REGEX REPLACE "(${line16})" "\\1\n" bytes "${bytes}")
    endif()
    string(APPEND data "// ${path}\nconst unsigned char Data${n}[] = {\n${bytes}};\n\n")
    string(APPEND body "    {${type}, \"${name}\", Data${n}, ${size}},\n")
    math(EXPR n "${n} + 1")
  endforeach()
  file(WRITE ${OUT}.tmp
    "// Generated from resources/manifest.txt by resources/resources.cmake; do not edit.\n"
    "#include \"resources/program_resources.h\"\n"
    "#include \"platform/kernel/resources.h\"\n\n"
    "namespace {\n\n${data}} // namespace\n\n"
    "const ProgramResource ProgramResources[] = {\n${body}};\n"
    "const size_t ProgramResourceCount = ${n};\n")
  file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
  file(REMOVE ${OUT}.tmp)
  return()
endif()

# ---- included from the project: the build step and its inputs
set(orvek_res_dir ${CMAKE_SOURCE_DIR}/resources)
set(orvek_res_manifest ${orvek_res_dir}/manifest.txt)
set(orvek_res_out ${CMAKE_BINARY_DIR}/generated/program_resources.cpp)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${orvek_res_manifest})

file(STRINGS ${orvek_res_manifest} orvek_res_lines)
set(orvek_res_files)
foreach(line IN LISTS orvek_res_lines)
  if(line MATCHES "^[ \t]*(#|$)")
    continue()
  endif()
  string(REGEX MATCHALL "[^ \t]+" parts "${line}")
  list(GET parts -1 path)
  list(APPEND orvek_res_files ${orvek_res_dir}/${path})
endforeach()

file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/generated)
add_custom_command(
  OUTPUT ${orvek_res_out}
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${orvek_res_manifest} -DDIR=${orvek_res_dir}
          -DOUT=${orvek_res_out} -P ${orvek_res_dir}/resources.cmake
  DEPENDS ${orvek_res_manifest} ${orvek_res_files} ${orvek_res_dir}/resources.cmake
  COMMENT "Compiling the artwork in"
  VERBATIM)
target_sources(orvek_resources PRIVATE ${orvek_res_out})
