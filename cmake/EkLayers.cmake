# The folders of the layers that keep an order, lowest first: a folder
# stands only on itself and the folders before it. Folders joined by "|"
# share a place and do not include each other (they meet through the
# folders before them). A path lies in the longest listed folder that
# starts it, so "mainscene/packets/" belongs to "mainscene".
#
# These lists are the one source of the order: they make the libraries,
# the test folders (tests/<layer>/<folder>) and the rules the layering
# test checks every include against.
set(EK_ENGINE_FOLDERS core raster image map actors magic)
set(EK_UI_FOLDERS core text controls dialogs)
set(EK_CLIENT_FOLDERS
    shell/text shell/net shell/core data world dialogs/common
    "dialogs/character|dialogs/social|dialogs/trade|dialogs/maps"
    login role mainscene battle messenger app)
set(EK_ORDERED_LAYERS engine ui client)

# ek_layer_folders(out layer): every folder of the layer, siblings apart.
function(ek_layer_folders out layer)
  string(TOUPPER ${layer} upper)
  string(REPLACE "|" ";" folders "${EK_${upper}_FOLDERS}")
  set(${out} ${folders} PARENT_SCOPE)
endfunction()

# ek_layer_order_text(out): "engine=core,raster,... ui=... client=...", the
# form the layering test reads.
function(ek_layer_order_text out)
  set(text "")
  foreach(layer ${EK_ORDERED_LAYERS})
    string(TOUPPER ${layer} upper)
    string(REPLACE ";" "," places "${EK_${upper}_FOLDERS}")
    list(APPEND text "${layer}=${places}")
  endforeach()
  # Blank-separated: a list separator would split the definition.
  string(REPLACE ";" " " text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
