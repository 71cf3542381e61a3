#pragma once

// The line protocol between the table's web panel and heming-web, the program that
// holds the browser engine. Every line ends with '\n'; numbers are decimal.
//
// Table to heming-web, on its standard input (closing it ends the program):
//   load URL      load an http or https address, written encoded (ASCII, no spaces)
// heming-web to the table, on its standard output, for each page:
//   window WINID  the page's window, for the table to take into its own; before a
//                 page's result, whenever the window is new
//   loaded        the page has finished loading
//   failed        the page could not be loaded
namespace heming::web_link {

inline constexpr char kLoad[] = "load";
inline constexpr char kWindow[] = "window";
inline constexpr char kLoaded[] = "loaded";
inline constexpr char kFailed[] = "failed";

// The longest line either side reads; a longer one is dropped.
inline constexpr int kMaxLine = 4096;

}  // namespace heming::web_link
