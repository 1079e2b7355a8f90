# Fails when a file of the project points at a document from outside it (numbered parts of
# another text, phrases that defer to it) instead of saying in its own words why the code is so.
# Run as: cmake -DROOT=<source dir> -P WordsOfOurOwn.cmake
set(patterns
  "[Pp]art[s]? [1-9]\\.[0-9]"
  "^#+ .*\\([1-9]\\.[0-9]+\\)"
  "as [s]pecified"
  "[Ss]pec[i]fication"
  "spe[c]\\.md")
cmake_policy(SET CMP0009 NEW)
set(globs ${ROOT}/*.md ${ROOT}/*.txt ${ROOT}/*.json ${ROOT}/scripts/* ${ROOT}/.ci/*)
foreach(dir apps assets bench board cmake docs engine flow host platform tests tools ui)
  foreach(ext md cpp h java txt cmake py in json xml supp properties)
    list(APPEND globs ${ROOT}/${dir}/*.${ext})
  endforeach()
endforeach()
file(GLOB files LIST_DIRECTORIES false ${ROOT}/*.md ${ROOT}/*.txt ${ROOT}/*.json ${ROOT}/scripts/* ${ROOT}/.ci/*)
file(GLOB_RECURSE nested LIST_DIRECTORIES false ${globs})
list(APPEND files ${nested})
list(REMOVE_DUPLICATES files)
set(found "")
foreach(file ${files})
  foreach(pattern ${patterns})
    file(STRINGS ${file} lines REGEX "${pattern}")
    foreach(line ${lines})
      string(APPEND found "${file}: ${line}\n")
    endforeach()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "outside references:\n${found}")
endif()
