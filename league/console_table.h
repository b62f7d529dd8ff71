// How the console tables of the league command are laid out: columns aligned under their titles,
// narrowed to the terminal by leaving columns out.
#pragma once

#include <string>
#include <vector>

/// A column of a console table: its title (CP932) and whether its cells align to the right.
struct TableColumn {
  std::string title;
  bool right = false;
};

/// A table laid out: its text, a line per row under the title line, and which columns it shows.
struct LaidOutTable {
  std::string text;
  std::vector<bool> shown;
};

/// The cells (CP932, a line of cells per column) under the titles, columns two spaces apart and
/// aligned by display width (in CP932 a character's bytes are its columns on a terminal), no
/// line ending in spaces. With a `width`, the columns titled in `leftOut` are left out a group at
/// a time, in that order, until the table fits it (columns that belong together, such as two
/// halves of one sum, go together); 0 keeps every column.
LaidOutTable layOutTable(const std::vector<TableColumn>& columns, const std::vector<std::vector<std::string>>& cells,
                         int width, const std::vector<std::vector<std::string>>& leftOut);
