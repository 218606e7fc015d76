# zemo_embed_resources(target SYMBOL name PREFIX prefix FILES file...)
#
# Embeds each file into `target` as the resource PREFIX + the file's name without its extension
# ("ZEMO$" and ZEMO001.json give "ZEMO$ZEMO001"), regenerated whenever a file changes. The generated
# header <SYMBOL>.h declares `const platform::ui::ResourceSet& SYMBOL();`, which returns them.
set(ZEMO_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/EmbedResourcesScript.cmake CACHE INTERNAL "")

function(zemo_embed_resources target)
  cmake_parse_arguments(R "" "SYMBOL;PREFIX" "FILES" ${ARGN})
  set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/resources/${R_SYMBOL})
  set(out_cpp ${out_dir}/${R_SYMBOL}.cpp)
  set(out_h ${out_dir}/${R_SYMBOL}.h)
  set(inputs)
  foreach(f IN LISTS R_FILES)
    get_filename_component(abs ${f} ABSOLUTE)
    list(APPEND inputs ${abs})
  endforeach()
  string(REPLACE ";" "|" joined "${inputs}")
  add_custom_command(
    OUTPUT ${out_cpp} ${out_h}
    COMMAND ${CMAKE_COMMAND} -DSYMBOL=${R_SYMBOL} -DPREFIX=${R_PREFIX} -DFILES=${joined}
            -DOUT_CPP=${out_cpp} -DOUT_H=${out_h} -P ${ZEMO_EMBED_SCRIPT}
    DEPENDS ${inputs} ${ZEMO_EMBED_SCRIPT}
    COMMENT "Embedding resources ${R_SYMBOL}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out_cpp} ${out_h})
  target_include_directories(${target} PUBLIC ${out_dir})
  target_link_libraries(${target} PUBLIC platform_ui)
endfunction()
