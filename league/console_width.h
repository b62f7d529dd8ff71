// How wide the keeper's console is, for what is wrapped or narrowed to fit it.
#pragma once

/// The console's width in columns: $COLUMNS, else the terminal's on standard output, else 80.
int consoleColumns();

/// The width a table narrows to: the console's when standard output is a terminal, 0 (every
/// column) otherwise, so that a script that reads the table by its columns always finds them.
int tableColumns();
