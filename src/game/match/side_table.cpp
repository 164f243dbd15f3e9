// The side table's lookups and the player-name table.
#include "game/match/side_table.h"

#include "game/assets/asset_names.h"

namespace sides {
namespace {

// Five batsmen per side, in batting order; side order as in the flag table.
constexpr const char* kNames[kSideCount * kBatsmenPerSide] = {
    // 0
    "Kiran Bhosale", "Devansh Rao", "Tarun Iyengar", "Mihir Kulkarni", "Sameer Oberoi",
    // 1
    "Faraz Qureshi", "Haris Baloch", "Zain Siddiqui", "Omar Lodhi", "Adeel Rana",
    // 2
    "Hamid Wardak", "Farid Ahmadzai", "Jawed Safi", "Nasir Popal", "Sami Khogyani",
    // 3
    "Liam Hartigan", "Cody Pearce", "Brody Whitfield", "Angus McCray", "Jake Lindqvist",
    // 4
    "Tanvir Chowdhury", "Rafiq Mollah", "Imran Talukder", "Arif Bhuiyan", "Jahid Munshi",
    // 5
    "Toby Ashcroft", "George Hebden", "Felix Marchbank", "Sam Wetherby", "Oliver Penhale",
    // 6
    "Ronan Kilbride", "Declan Furlong", "Eoin Madigan", "Niall Carberry", "Padraig Tierney",
    // 7
    "Hamish Drummond", "Blair Tamihana", "Finn Ashworth", "Logan Rewiti", "Corey Wakelin",
    // 8
    "Pieter Swanepoel", "Thabo Mokoena", "Ruan Visagie", "Sipho Ndlovu", "Dewald Kriel",
    // 9
    "Calum Baird", "Fraser Moncur", "Euan Lindsay", "Ross Dalgleish", "Kyle Munro",
    // 10
    "Kasun Jayaweera", "Nuwan Abeysekara", "Chamara Wickrama", "Isuru Gunatilleke",
    "Tharindu Senanayake",
    // 11
    "Rameez Akhtar", "Vishal Menon", "Saif Al Mansoori", "Junaid Qadri", "Aryan Lakhani",
    // 12
    "Keon Alleyne", "Jermaine Boyce", "Shamar Forde", "Trevon Gittens", "Akeem Lashley",
    // 13
    "Tendai Mushonga", "Farai Nyathi", "Kudzai Marufu", "Tatenda Chikowore", "Shane Gwatidzo",
};

}  // namespace

// Gatekeeper for the three lookups below, which all call it before using the index. Side 14 is
// refused because its first name would sit at entry 70, one past the last.
bool isValidSide(int side) { return side >= 0 && side < kSideCount; }

// The range check runs first, so a bad index never reaches the asset catalogue.
std::string flagImage(int side) { return isValidSide(side) ? assets::sideFlag(side) : std::string(); }

engine::Color3B kitColour(int side) {
  if (!isValidSide(side)) return engine::Color3B::WHITE;
  // The catalogue packs the colour as 0xRRGGBB. Each cast keeps only the low eight bits, so
  // 0x1E90FF gives red 0x1E, green 0x90 (cut from 0x1E90) and blue 0xFF.
  const unsigned rgb = assets::sideKitColour(side);
  return engine::Color3B(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                         static_cast<uint8_t>(rgb));
}

std::string batsmanName(int side, int batsman) {
  // Both indices need checking: side 0 with batsman 5 would quietly read the first name of side 1,
  // and side 13 with batsman 5 would read beyond the table. Side 2 with batsman 3 gives entry 13,
  // the fourth name under side 2.
  if (!isValidSide(side) || batsman < 0 || batsman >= kBatsmenPerSide) return std::string();
  return kNames[side * kBatsmenPerSide + batsman];
}

}  // namespace sides
