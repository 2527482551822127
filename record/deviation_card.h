// A deviation card: the compass's deviation measured on a few headings,
// written one heading a line ("045 3.5 E"), read here and interpolated for
// the headings in between, around the circle and across north.
#pragma once

#include <istream>
#include <string>
#include <vector>

namespace record {

struct CardEntry {
    double heading;   // compass heading, 0 <= heading < 360
    double deviation; // degrees, East positive
};

struct DeviationCard {
    std::vector<CardEntry> entries; // by heading
};

// Reads a card; name is how errors call it ("card.txt:3: ...").
bool ReadCard(std::istream& in, const std::string& name, DeviationCard& card, std::string& error);
// Reads the card file at path (a regular file of at most 1 MiB).
bool LoadCard(const std::string& path, DeviationCard& card, std::string& error);

// The deviation on a compass heading in [0, 360), linear between the two
// entries around it; a card of one entry has that deviation everywhere.
double Interpolate(const DeviationCard& card, double heading);

} // namespace record
