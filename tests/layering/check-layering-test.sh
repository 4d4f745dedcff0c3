#!/usr/bin/env bash
# Runs scripts/check-layering.sh on small trees of one include each and checks
# that it refuses exactly the includes the layering forbids, naming the line.
#   check-layering-test.sh SCRIPT
set -uo pipefail
script=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

failures=0
# expect FILE INCLUDE-LINE ok|refused
expect() {
  local file=$1 include=$2 want=$3 tree
  tree=$(mktemp -d "$scratch/tree.XXXXXX")
  # Every header an include may name exists, so that relative includes resolve.
  for header in base/Utf8.h naming/text/ColourText.h naming/table/ColourTable.h naming/search/RgbSearch.h \
                naming/perceptual/PerceptualSearch.h tables/ColourTableFile.h platform/Controls.h platform/text/Text.h \
                platform/headless/HeadlessPanel.h platform/qt/QtView.h picker/Tintaro.h \
                host/PickerHost.h apps/cli/Commands.h apps/panel/PanelWindow.h tests/support/ChildProcess.h; do
    mkdir -p "$tree/$(dirname "$header")" && : >"$tree/$header"
  done
  mkdir -p "$tree/$(dirname "$file")"
  printf '// first line\n%s\n' "$include" >>"$tree/$file"

  local output status
  output=$("$script" "$tree" 2>&1)
  status=$?
  if [[ $want == ok && $status -ne 0 ]]; then
    echo "FAIL: $file with '$include' was refused:"; echo "$output"; failures=$((failures + 1))
  elif [[ $want == refused && $status -ne 1 ]]; then
    echo "FAIL: $file with '$include' passed (status $status):"; echo "$output"; failures=$((failures + 1))
  elif [[ $want == refused && $output != *"$file:2:"* ]]; then
    echo "FAIL: $file with '$include': the report does not name $file:2:"; echo "$output"; failures=$((failures + 1))
  fi
}

# The picker and its about sheet see the interfaces, never a backend.
expect picker/Tintaro.cpp             '#include "platform/Controls.h"'                   ok
expect picker/Tintaro.cpp             '#include "platform/text/Text.h"'                  ok
expect picker/Tintaro.cpp             '#include "platform/headless/HeadlessPanel.h"'     refused
expect picker/about/AboutSheet.cpp    '#include "platform/qt/QtView.h"'                  refused
expect picker/Tintaro.cpp             '#  include <platform/headless/HeadlessPanel.h>'   refused
expect picker/Tintaro.cpp             '#include <QtWidgets/QWidget>'                     refused
expect picker/Tintaro.cpp             '#include "apps/cli/Commands.h"'                   refused
# A backend never the other.
expect platform/headless/HeadlessPanel.cpp '#include "platform/qt/QtView.h"'             refused
expect platform/qt/QtView.cpp         '#include "platform/headless/HeadlessPanel.h"'     refused
expect platform/qt/QtView.cpp         '#include <QWidget>'                               ok
expect platform/headless/HeadlessPanel.cpp '#include <QWidget>'                          refused
# Nothing under platform/ reaches up to the picker, a host or an application.
expect platform/text/Text.cpp         '#include "picker/Tintaro.h"'                      refused
expect platform/headless/HeadlessPanel.cpp '#include "host/PickerHost.h"'                refused
expect platform/Controls.h            '#include "apps/cli/Commands.h"'                   refused
expect platform/qt/QtView.cpp         '#include "picker/Tintaro.h"'                      refused
expect platform/Bundle.h              '#include "platform/headless/HeadlessPanel.h"'     refused
expect platform/text/Text.cpp         '#include "tests/support/ChildProcess.h"'          refused
# naming/ on base/ only; base/ on nothing of ours.
expect naming/text/ColourText.cpp     '#include "base/Utf8.h"'                           ok
expect naming/text/ColourText.cpp     '#include "platform/text/Text.h"'                  refused
expect naming/text/ColourText.cpp     '#include "../platform/Controls.h"'                refused
expect base/Utf8.cpp                  '#include "naming/text/ColourText.h"'                   refused
# naming/'s parts, each on the ones below it only.
expect naming/table/ColourTable.cpp   '#include "naming/text/ColourText.h"'              ok
expect naming/text/ColourText.cpp     '#include "naming/table/ColourTable.h"'            refused
expect naming/table/ColourTable.cpp   '#include "naming/search/RgbSearch.h"'             refused
expect naming/search/RgbSearch.cpp    '#include "naming/table/ColourTable.h"'            ok
expect naming/search/RgbSearch.cpp    '#include "naming/perceptual/PerceptualSearch.h"'  refused
expect naming/perceptual/OklabGrid.cpp '#include "naming/search/RgbSearch.h"'            ok
# The table files below the picker; the picker's about/ below the picker.
expect tables/ColourTableFile.cpp     '#include "naming/table/ColourTable.h"'            ok
expect tables/ColourTableFile.cpp     '#include "picker/Tintaro.h"'                      refused
expect picker/Tintaro.cpp             '#include "tables/ColourTableFile.h"'              ok
expect picker/about/UpdateSettings.cpp '#include "picker/Tintaro.h"'                     refused
expect base/Utf8.cpp                  '#include "Utf8.h"'                                ok
# Hosts and applications.
expect host/PickerHost.cpp            '#include "platform/headless/HeadlessPanel.h"'     ok
expect host/PickerHost.cpp            '#include "picker/Tintaro.h"'                      ok
expect host/PickerHost.cpp            '#include "apps/cli/Commands.h"'                   refused
expect apps/cli/Commands.cpp          '#include "host/PickerHost.h"'                     ok
expect apps/cli/Commands.cpp          '#include "apps/panel/PanelWindow.h"'              refused
expect apps/panel/PanelWindow.cpp     '#include "platform/qt/QtView.h"'                  ok
expect apps/panel/PanelWindow.cpp     '#include <QWidget>'                               ok
# Tests are free.
expect tests/picker/Test.cpp          '#include "platform/headless/HeadlessPanel.h"'     ok

if [[ $failures -gt 0 ]]; then
  echo "$failures case(s) failed"
  exit 1
fi
echo "every case as expected"
