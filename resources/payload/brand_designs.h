#pragma once

// Each brand's main menu, described once: the brand blocks carry it as their
// menu design (resources/payload/make_payload.cpp) and the preview pictures
// show it (tools/draw_pictures). tests/brand_menus_test.cpp checks that both
// agree with it.

#include "conversion/BrandCatalogue.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace brand_designs {

// A colour, 0xRRGGBB.
using Colour = std::uint32_t;

// The colours of a menu screen.
struct Colours {
    Colour background, backgroundEnd; // the screen, top (or centre) to bottom (or edge)
    Colour title;                     // the brand's name at the top
    Colour text;                      // the entries that are not highlighted
    Colour highlight, highlightEnd;   // the highlighted entry's fill, top to bottom
    Colour highlightText;             // what stands on that fill
};

struct MenuEntry {
    std::string label;
    std::vector<std::string> subEntries;
};

// One brand's main menu: what its block's menu design holds and what its
// preview picture shows; or one of the further records, which belong to no
// brand.
struct Design {
    std::optional<conversion::Brand> brand; // none for the further records
    std::string recordName; // only for the further records; brand blocks are "ScriptGUI"
    std::string version;
    std::string skinCode;   // three letters at block offset 0x223
    std::string title;
    std::string layout;
    Colours colours;
    std::vector<MenuEntry> entries;
    std::string highlighted; // the label of one of the entries
};

// The colours under the names the menu design gives them, in its order.
inline std::vector<std::pair<std::string, Colour>> namedColours(const Colours &c)
{
    return {{"fond", c.background},       {"fond_bas", c.backgroundEnd},     {"titre", c.title},
            {"texte", c.text},            {"selection", c.highlight},        {"selection_bas", c.highlightEnd},
            {"texte_selection", c.highlightText}};
}

// Whom a design belongs to, as its menu design's header and its preview
// name it: its brand's name (conversion/BrandCatalogue.h), "Commun" for the
// further records.
inline std::string ownerName(const Design &design)
{
    return design.brand ? std::string(conversion::brandEntry(*design.brand).name) : std::string("Commun");
}

// Where the highlighted entry stands among the entries.
inline std::size_t highlightedIndex(const Design &design)
{
    for (std::size_t i = 0; i < design.entries.size(); ++i)
        if (design.entries[i].label == design.highlighted)
            return i;
    throw std::logic_error("the highlighted entry of " + ownerName(design) + " is not one of its entries");
}

inline const std::vector<Design> &brandDesigns()
{
    static const std::vector<Design> designs = {
        {conversion::Brand::Samsat, "", "1.0.0", "sMs", "Menu principal", "liste verticale, aper\xC3\xA7u et niveaux du signal",
         {0x0C3486, 0x03113A, 0x0B2F7A, 0xE6EDFC, 0xFFFFFF, 0xAAB3C0, 0x0B2F7A},
         {{"Installation", {"Recherche auto", "Recherche manuelle", "Positionneur"}},
          {"Liste des cha\xC3\xAEnes", {"TV", "Radio", "Favoris"}},
          {"Configuration syst\xC3\xA8me", {"Langue", "Heure", "Contr\xC3\xB4le parental"}},
          {"Guide TV", {"Programme", "Rappels"}},
          {"Outils", {"Informations", "Mise \xC3\xA0 jour", "Param\xC3\xA8tres d'usine"}},
          {"Jeux", {"Tetris", "Serpent"}}},
         "Liste des cha\xC3\xAEnes"},
        {conversion::Brand::DigiClass, "", "1.0.0", "dGc", "Menu principal", "barre lat\xC3\xA9rale et d\xC3\xA9tails",
         {0x123A1C, 0x020A04, 0xFFFFFF, 0xD4F0DA, 0x2FD05A, 0x16902E, 0x021006},
         {{"Guide TV", {"Programme", "Rappels"}},
          {"Cha\xC3\xAEnes", {"TV", "Radio"}},
          {"Installation", {"Recherche auto", "Recherche manuelle", "R\xC3\xA9glage antenne", "R\xC3\xA9glages usine"}},
          {"Syst\xC3\xA8me", {"Langue", "Affichage", "Mot de passe"}},
          {"Multim\xC3\xA9" "dia", {"Photos", "Musique"}},
          {"Jeux", {"Sudoku"}}},
         "Installation"},
        {conversion::Brand::FTE, "", "0.0.0", "fTe", "Menu principal", "grille de six tuiles",
         {0x6A0D0B, 0x1C0202, 0xFF8A1C, 0xFFD9B0, 0xFFB547, 0xE2600C, 0x3A0604},
         {{"Installation", {"Satellite", "Recherche", "Positionneur DiSEqC"}},
          {"Cha\xC3\xAEnes", {"TV", "Radio", "Trier"}},
          {"Guide TV", {"Aujourd'hui", "Semaine"}},
          {"Syst\xC3\xA8me", {"Langue", "Heure", "Sortie vid\xC3\xA9o"}},
          {"Multim\xC3\xA9" "dia", {"Photos", "Musique"}},
          {"Outils", {"Informations", "Mise \xC3\xA0 jour"}}},
         "Installation"},
        {conversion::Brand::Starsat, "", "1.0.0", "jzA", "Menu principal", "rang\xC3\xA9" "e d'ic\xC3\xB4nes rondes sous les \xC3\xA9toiles",
         {0x10224E, 0x040A1F, 0xF6C945, 0xE8ECF8, 0xFFF0B0, 0xC88A14, 0x3A2604},
         {{"Guide TV", {"Programme"}},
          {"Installation", {"Recherche auto", "Recherche aveugle", "Motorisation"}},
          {"Liste des cha\xC3\xAEnes", {"Toutes les cha\xC3\xAEnes", "Favoris", "Trier les cha\xC3\xAEnes"}},
          {"Configuration syst\xC3\xA8me", {"Langue", "Heure", "A/V"}},
          {"Jeux", {"Sudoku", "Othello"}}},
         "Liste des cha\xC3\xAEnes"},
        {conversion::Brand::Starnet, "", "1.0.0", "sNt", "Menu", "deux colonnes de boutons arrondis",
         {0x431266, 0x12041F, 0x3EE8FF, 0xF0E4FF, 0xA8FBFF, 0x18A6D0, 0x240838},
         {{"Liste des cha\xC3\xAEnes", {"TV", "Radio"}},
          {"Guide TV", {"Programme"}},
          {"Installation", {"Recherche", "Liste satellites"}},
          {"Jeux", {"Sudoku"}},
          {"Outils", {"Informations", "Mise \xC3\xA0 jour"}},
          {"Syst\xC3\xA8me", {"Langue", "Heure", "R\xC3\xA9seau"}}},
         "Guide TV"},
    };
    return designs;
}

inline const Design &designOf(conversion::Brand brand)
{
    for (const Design &design : brandDesigns())
        if (design.brand == brand)
            return design;
    throw std::logic_error("no design for " + std::string(conversion::brandEntry(brand).name));
}

// The two records that follow the brand blocks in the payload. The program
// copies them with the rest and never reads them.
inline const std::vector<Design> &furtherRecords()
{
    static const std::vector<Design> records = {
        {std::nullopt, "ScriptOSD", "1.0.0", "osd", "Bandeau d'information", "bandeau",
         {0x101010, 0x101010, 0xFFFFFF, 0xFFFFFF, 0x303030, 0x303030, 0xFFFFFF},
         {{"Bandeau", {"Nom de la cha\xC3\xAEne", "Heure", "Programme en cours"}}},
         "Bandeau"},
        {std::nullopt, "ScriptFont", "1.0.0", "fnt", "Polices", "table",
         {0x000000, 0x000000, 0xFFFFFF, 0xFFFFFF, 0x000000, 0x000000, 0xFFFFFF},
         {{"Polices", {"Petite", "Normale", "Grande"}}},
         "Polices"},
    };
    return records;
}

} // namespace brand_designs
