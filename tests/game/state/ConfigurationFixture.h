/*
 * Assembles configuration text for tests from a fixed block of tuning values, optional extra
 * elements and one world element for each WorldLayout, in the order given. Nothing is checked or
 * escaped, so a test gets back exactly the records it passed in, well formed or not. PlainLevels
 * supplies filler records for worlds whose levels do not matter to the test.
 */
#pragma once

#include <string>
#include <vector>

namespace state_tests {

// A small configuration in the built-in format, with the tuning values the tests check and the
// worlds a test asks for: each world is its level records ("mode#location#story#difficulty#flip")
// and its star requirement.
struct WorldLayout {
    std::vector<std::string> levels;
    int starsRequirement = 0;
};

// The extra text goes in unchanged between the tuning values and the worlds, so it must be whole
// elements. Passing false for withStartCoins leaves that one element out, for tests of a
// configuration without it.
inline std::string ConfigurationXml(const std::vector<WorldLayout>& worlds, const std::string& extra = "",
                                    bool withStartCoins = true) {
    std::string xml = R"(<?xml version="1.0" encoding="utf-8"?>
<levelstarspoints>
  <level ID="1" star1="500" star2="1200" star3="2000" star4="5000" star5="9000"/>
  <level ID="2" star1="1000" star2="2200" star3="3500" star4="8000" star5="14000"/>
  <level ID="3" star1="1500" star2="3000" star3="5000" star4="11000" star5="19000"/>
  <level ID="4" star1="2000" star2="3800" star3="5500" star4="14000" star5="25000"/>
  <level ID="5" star1="2500" star2="4200" star3="5700" star4="17000" star5="32000"/>
  <basicpoints value="250"/>
  <objectsofferedininterface value="5"/>
  <picturesobjectsofferedininterface value="4"/>
  <scenepartsobjectsofferedininterface value="3"/>
  <hintbuttonanimationtime value="12.5"/>
  <timeattacktime value="60.25"/>
  <hintcost value="50"/>
  <maxbonusmultiplier value="5"/>
  <bonustimeduration value="6"/>
  <coinsforwatchedvideo value="20"/>
  <coinsforfacebooklike value="100"/>
  <maincharactername>Mira</maincharactername>
  <fillstarcoins star1="50" star2="80" star3="120" star4="180" star5="250"/>
  <hiddenobjectnumberbydifficulty value="8,11,14"/>
)";
    if (withStartCoins) xml += "  <startcoinsnumber value=\"200\"/>\n";
    xml += extra;
    for (const WorldLayout& w : worlds) {
        std::string types;
        // Commas go between records only: two plain levels give "0#1##0#0,0#1##0#0", and a world
        // without levels gives an empty types attribute.
        for (size_t i = 0; i < w.levels.size(); ++i) types += (i ? "," : "") + w.levels[i];
        xml += "  <world types=\"" + types + "\" starsrequirement=\"" + std::to_string(w.starsRequirement) + "\"/>\n";
    }
    xml += "</levelstarspoints>\n";
    return xml;
}

// n plain Classic levels on location 1.
inline std::vector<std::string> PlainLevels(int n) { return std::vector<std::string>(static_cast<size_t>(n), "0#1##0#0"); }

}  // namespace state_tests
