# Assembles the browser's site in SITE from the game's WebAssembly (GAME), the page's shell
# (SHELL), the asset tool's pictures and cues for Windows (ART) and the program icon
# (ICONS, ICON_SVG): static files only, every URL relative, so that any static host serves it.
#   cmake -DSITE=... -DGAME=... -DSHELL=... -DART=... -DICONS=... -DICON_SVG=... -P Site.cmake
foreach(var SITE GAME SHELL ART ICONS ICON_SVG)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "Site.cmake: ${var} is not set")
  endif()
endforeach()

file(MAKE_DIRECTORY ${SITE}/art ${SITE}/sounds ${SITE}/icons)
set(core index.html zafirella.js game.js game.wasm manifest.webmanifest)
foreach(f index.html manifest.webmanifest)
  file(COPY_FILE ${SHELL}/${f} ${SITE}/${f} ONLY_IF_DIFFERENT)
endforeach()
# The languages with pictures of their own (PANEL_EN_100.png), for the page to ask for them.
file(GLOB local_panels RELATIVE ${ART} ${ART}/PANEL_*_100.png)
set(ZAF_ART_LANGUAGES "")
foreach(f IN LISTS local_panels)
  string(REGEX REPLACE "^PANEL_(.+)_100\\.png$" "\\1" language ${f})
  string(TOLOWER ${language} language)
  list(APPEND ZAF_ART_LANGUAGES ${language})
endforeach()
list(JOIN ZAF_ART_LANGUAGES "," ZAF_ART_LANGUAGES)
configure_file(${SHELL}/zafirella.js ${SITE}/zafirella.js @ONLY)
foreach(f game.js game.wasm)
  file(COPY_FILE ${GAME}/${f} ${SITE}/${f} ONLY_IF_DIFFERENT)
endforeach()

# The catalogue look's pictures at every scale the Windows build stores, those with words in
# every language; the colour-safe tiles (TILEC...) are left out, as the page offers no switch
# for them.
file(GLOB pictures RELATIVE ${ART} ${ART}/*_*.png ${ART}/*_*.jpg)
list(FILTER pictures INCLUDE REGEX "^(TILE[0-9]+|SOUND[01]|OK|CLOCK|(PANEL|NAME|SUMMARY|RULES)(_[A-Z][A-Z0-9_]*)?)_[0-9]+\\.(png|jpg)$")
list(LENGTH pictures count)
if(count LESS 200)
  message(FATAL_ERROR "Site.cmake: only ${count} pictures in ${ART}")
endif()
foreach(f IN LISTS pictures)
  file(COPY_FILE ${ART}/${f} ${SITE}/art/${f} ONLY_IF_DIFFERENT)
endforeach()
file(GLOB cues RELATIVE ${ART} ${ART}/*.wav)
foreach(f IN LISTS cues)
  file(COPY_FILE ${ART}/${f} ${SITE}/sounds/${f} ONLY_IF_DIFFERENT)
  list(APPEND core sounds/${f})
endforeach()
foreach(size 48 128 256)
  file(COPY_FILE ${ICONS}/${size}/zafirella.png ${SITE}/icons/zafirella-${size}.png ONLY_IF_DIFFERENT)
  list(APPEND core icons/zafirella-${size}.png)
endforeach()
file(COPY_FILE ${ICON_SVG} ${SITE}/icons/zafirella.svg ONLY_IF_DIFFERENT)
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
