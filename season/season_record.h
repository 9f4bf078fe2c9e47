#pragma once

#include <cstddef>
#include <string>
#include <vector>

// A data file holds one byte per scorer or club of its season, in their order. Beside it, as
// NAME.saison (UTF-8, one name a line), every save also records whose bytes they are, so that a
// data file of another season is not read as this season's.
namespace season {

std::string record_file_name(const std::string& data_file);

// How many bytes of data_file belong to the season whose scorers or clubs are names (as
// written, in normal form). Without a data file or without a record: all of them, the data
// file is read as it is. With a record of the same names: all of them; of the leading names
// only, with appended allowed, when names adds entries at the end (a scorer added in
// mid-season, who starts at 0). Any other record is run-time error 107, with a line before it
// that names the first name that differs and what to do; season_file names the season file
// in it.
std::size_t records_of_season(const std::string& data_file, const std::string& season_file,
                              const std::vector<std::string>& names, bool appended);

// Records names beside data_file, replacing the file as safely as the data file.
void write_record(const std::string& data_file, const std::vector<std::string>& names);

}  // namespace season
