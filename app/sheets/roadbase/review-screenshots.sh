#!/bin/sh
# Screenshots of the A020 entry form and of page 1 of its PDF, for review.
# Usage: review-screenshots.sh [build folder] [output folder]
# The tests that type the sheet's example and write its PDF leave copies in
# the output folder; pdftoppm turns page 1 into a PNG.
set -eu
build=${1:-build}
out=${2:-$build/screenshots}
mkdir -p "$out"
out=$(cd "$out" && pwd)
cmake --build "$build" --target roadbase_tests
VELKAN_SHEET_SHOTS="$out" QT_QPA_PLATFORM=offscreen "$build/tests/roadbase_tests" \
  --gtest_filter='A020Form.ExampleStation*:A020Report.PdfShows*:A010Report.ValuesPrint*' >/dev/null
pdftoppm -r 96 -f 1 -l 1 -png -singlefile "$out/rptA020.pdf" "$out/rptA020-page1"
pdftoppm -r 96 -f 1 -l 1 -png -singlefile "$out/rptA010.pdf" "$out/rptA010-page1"
echo "$out/frmA020.png"
echo "$out/rptA020-page1.png"
echo "$out/rptA010-page1.png"
