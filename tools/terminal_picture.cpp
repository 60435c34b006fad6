// terminal_picture OUT.html [--wait TEXT | --type TEXT | --title TEXT]... -- PROGRAM ARGS...
//
// Runs PROGRAM in an 80 x 25 pseudo-terminal (the harness of the terminal
// tests, read back through libvterm), waits for texts on the screen and
// types keys in the order given, then writes the screen as it stands to
// OUT.html: every cell with its glyph and colours, the cursor where the
// terminal shows it. A browser turns the page into the picture of the
// dialog in doc/ (tools/docs-images.sh). The program is then ended with
// SIGTERM. Exit 0 when every wait was met, 1 otherwise (the page is not
// written), 2 for a bad command line.

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "tests/terminal/terminal_session.h"

namespace {

constexpr int kRows = 25;
constexpr int kColumns = 80;

struct Step {
  bool wait = false;  // else: type
  std::string text;
};

// The Linux console's palette, in ANSI order: the PC's own colours.
const char* const kPalette[16] = {"#000000", "#aa0000", "#00aa00", "#aa5500", "#0000aa", "#aa00aa",
                                  "#00aaaa", "#aaaaaa", "#555555", "#ff5555", "#55ff55", "#ffff55",
                                  "#5555ff", "#ff55ff", "#55ffff", "#ffffff"};
constexpr int kDefaultForeground = 7;
constexpr int kDefaultBackground = 0;

std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '&') out += "&amp;";
    else out += c;
  }
  return out;
}

// The colours a cell is drawn in: a bold base colour is its bright form, as
// on the console, and reverse swaps the two.
std::pair<int, int> CellColours(const TerminalCell& cell) {
  int fg = cell.fg < 0 || cell.fg > 15 ? kDefaultForeground : cell.fg;
  int bg = cell.bg < 0 || cell.bg > 15 ? kDefaultBackground : cell.bg;
  if (cell.bold && fg < 8) fg += 8;
  if (cell.reverse) std::swap(fg, bg);
  return {fg, bg};
}

std::string Span(std::pair<int, int> colours, const std::string& text, bool cursor) {
  std::string style = std::string("color:") + kPalette[colours.first] + ";background:" + kPalette[colours.second];
  // The console's cursor: a bar across the foot of its cell, in the cell's colour.
  if (cursor) style += std::string(";box-shadow:inset 0 -3px ") + kPalette[colours.first];
  return "<span style=\"" + style + "\">" + Escaped(text) + "</span>";
}

// One <div> a row, each run of cells in the same colours one <span>; no
// white space between the rows, which the page keeps as it is.
std::string ScreenRows(const TerminalSession& t) {
  auto [cursor_row, cursor_column] = t.CursorPosition();
  std::string rows;
  for (int row = 1; row <= kRows; ++row) {
    rows += "<div>";
    std::pair<int, int> run_colours = CellColours(t.Cell(row, 1));
    std::string run;
    for (int column = 1; column <= kColumns; ++column) {
      TerminalCell cell = t.Cell(row, column);
      std::pair<int, int> colours = CellColours(cell);
      bool cursor = t.CursorVisible() && row == cursor_row && column == cursor_column;
      if (colours != run_colours || cursor) {
        if (!run.empty()) rows += Span(run_colours, run, false);
        run.clear();
        run_colours = colours;
      }
      if (cursor) {
        rows += Span(colours, cell.glyph, true);
        continue;
      }
      run += cell.glyph;
    }
    if (!run.empty()) rows += Span(run_colours, run, false);
    rows += "</div>";
  }
  return rows;
}

// The page is a terminal's window: a title bar, the screen below it, round
// corners and a shadow on a page without a background of its own.
std::string ScreenPage(const TerminalSession& t, const std::string& title) {
  return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + Escaped(title) +
         "</title>\n<style>\n"
         "body{margin:0;padding:12px}\n"
         ".window{display:inline-block;border-radius:7px;overflow:hidden;background:#000;"
         "box-shadow:0 1px 8px rgba(0,0,0,.45)}\n"
         ".bar{background:#3c3c3c;color:#ddd;font:13px 'DejaVu Sans',sans-serif;padding:5px 10px;text-align:center}\n"
         ".screen{padding:8px;font:16px/normal 'DejaVu Sans Mono',monospace;white-space:pre}\n"
         "</style></head>\n<body><div class=\"window\"><div class=\"bar\">" + Escaped(title) +
         "</div><div class=\"screen\">" + ScreenRows(t) + "</div></div></body></html>\n";
}

int Usage() {
  std::cerr << "usage: terminal_picture OUT.html [--wait TEXT | --type TEXT | --title TEXT]... -- PROGRAM ARGS...\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return Usage();
  std::string out_path = argv[1];
  std::string title;
  std::vector<Step> steps;
  int i = 2;
  for (; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--") break;
    if (i + 1 >= argc) return Usage();
    if (arg == "--wait") steps.push_back({true, argv[++i]});
    else if (arg == "--type") steps.push_back({false, argv[++i]});
    else if (arg == "--title") title = argv[++i];
    else return Usage();
  }
  if (i + 1 >= argc) return Usage();
  std::string program = argv[i + 1];
  std::vector<std::string> args(argv + i + 2, argv + argc);
  if (title.empty()) title = program;

  TerminalSession t(kRows, kColumns);
  if (!t.Start(program, args)) {
    std::cerr << "terminal_picture: cannot start " << program << "\n";
    return 1;
  }
  for (const Step& step : steps) {
    if (!step.wait) {
      t.Type(step.text);
      continue;
    }
    if (!t.WaitForText(step.text)) {
      std::cerr << "terminal_picture: \"" << step.text << "\" did not appear; the screen:\n" << t.ScreenText();
      return 1;
    }
  }
  std::string page = ScreenPage(t, title);
  t.Signal(SIGTERM);
  t.WaitExit();

  std::ofstream out(out_path, std::ios::binary);
  out << page;
  out.close();
  if (!out) {
    std::cerr << "terminal_picture: cannot write " << out_path << "\n";
    return 1;
  }
  return 0;
}
