# Assembles the browser's site in SITE from the game's WebAssembly (GAME), the page's shell
# (SHELL, its script in parts in SHELL/page), the asset tool's files for the site (ART: vector
# pictures, the rules, the web app's icons) and its data (DATA: the cues, the icon's drawing): static files only, every URL
# relative, so that any static host serves it. zaf_web_page has written index.html and the
# manifests into SITE before.
#   cmake -DSITE=... -DGAME=... -DSHELL=... -DART=... -DDATA=... -P Site.cmake
foreach(var SITE GAME SHELL ART DATA)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "Site.cmake: ${var} is not set")
  endif()
endforeach()

# Pictures of an older build (a PNG per scale) go: the folder holds what this build made.
file(REMOVE_RECURSE ${SITE}/art)
file(MAKE_DIRECTORY ${SITE}/art ${SITE}/sounds ${SITE}/icons)
set(core index.html zafirella.js game.js game.wasm)
file(GLOB manifests RELATIVE ${SITE} ${SITE}/manifest*.webmanifest)
if(NOT manifests)
  message(FATAL_ERROR "Site.cmake: no manifest in ${SITE}")
endif()
list(APPEND core ${manifests})
# The page's script: its parts by job, joined in this order into one file, so that the page
# asks for one script.
set(script "")
foreach(part state canvas namebox system input menu reader start)
  file(READ ${SHELL}/page/${part}.js text)
  string(APPEND script "${text}")
endforeach()
file(WRITE ${SITE}/zafirella.js.new "${script}")
file(COPY_FILE ${SITE}/zafirella.js.new ${SITE}/zafirella.js ONLY_IF_DIFFERENT)
file(REMOVE ${SITE}/zafirella.js.new)
foreach(f game.js game.wasm)
  file(COPY_FILE ${GAME}/${f} ${SITE}/${f} ONLY_IF_DIFFERENT)
endforeach()

# The pictures: a few vector files that serve every scale, so the offline cache holds them all.
file(GLOB_RECURSE pictures RELATIVE ${ART} ${ART}/art/*.svg)
list(LENGTH pictures count)
if(count LESS 5)
  message(FATAL_ERROR "Site.cmake: only ${count} pictures in ${ART}/art")
endif()
foreach(f IN LISTS pictures)
  get_filename_component(folder ${SITE}/${f} DIRECTORY)
  file(MAKE_DIRECTORY ${folder})
  file(COPY_FILE ${ART}/${f} ${SITE}/${f} ONLY_IF_DIFFERENT)
  list(APPEND core ${f})
endforeach()
# The cues load after the player's first tap, and are kept as they are played.
file(GLOB cues RELATIVE ${DATA}/sounds ${DATA}/sounds/*.wav)
foreach(f IN LISTS cues)
  file(COPY_FILE ${DATA}/sounds/${f} ${SITE}/sounds/${f} ONLY_IF_DIFFERENT)
endforeach()
foreach(f zafirella-192.png zafirella-512.png zafirella-maskable-512.png)
  file(COPY_FILE ${ART}/icons/${f} ${SITE}/icons/${f} ONLY_IF_DIFFERENT)
  list(APPEND core icons/${f})
endforeach()
file(COPY_FILE ${DATA}/icon/zafirella.svg ${SITE}/icons/zafirella.svg ONLY_IF_DIFFERENT)
list(APPEND core icons/zafirella.svg)

# The offline cache's name changes with any file it holds, so that a new site replaces the
# old cache; "./" is the page itself as a visitor asks for it.
set(digest "")
foreach(f IN LISTS core)
  file(SHA256 ${SITE}/${f} h)
  string(APPEND digest ${h})
endforeach()
string(SHA256 version "${digest}")
string(SUBSTRING ${version} 0 16 ZAF_SITE_VERSION)
set(ZAF_SITE_CORE "\"./\"")
foreach(f IN LISTS core)
  string(APPEND ZAF_SITE_CORE ", \"${f}\"")
endforeach()
configure_file(${SHELL}/sw.js ${SITE}/sw.js @ONLY)
