#pragma once

// The menu designs that the brand blocks carry: each brand's name, colours and
// main menu, as its preview picture shows them.

#include "conversion/BrandCatalogue.h"

#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace brand_designs {

struct Design {
    std::string brand;
    std::string recordName; // only for the further records; brand blocks are "ScriptGUI"
    std::string version;
    std::string skinCode;   // three letters at block offset 0x223
    std::string title;
    std::string layout;
    std::map<std::string, std::string> palette;
    std::vector<std::pair<std::string, std::vector<std::string>>> entries;
    std::string highlighted;
};

inline const std::vector<Design> &brandDesigns()
{
    static const std::vector<Design> designs = {
        {"Samsat", "", "1.0.0", "sMs", "Menu principal", "liste verticale, aper\xC3\xA7u et niveaux du signal",
         {{"fond", "#14307A"}, {"titre", "#D8DDE6"}, {"texte", "#FFFFFF"}, {"selection", "#E4E8EE"}},
         {{"Installation", {"Recherche auto", "Recherche manuelle", "Positionneur"}},
          {"Liste des cha\xC3\xAEnes", {"TV", "Radio", "Favoris"}},
          {"Configuration syst\xC3\xA8me", {"Langue", "Heure", "Contr\xC3\xB4le parental"}},
          {"Guide TV", {"Programme", "Rappels"}},
          {"Outils", {"Informations", "Mise \xC3\xA0 jour", "Param\xC3\xA8tres d'usine"}},
          {"Jeux", {"Tetris", "Serpent"}}},
         "Liste des cha\xC3\xAEnes"},
        {"DigiClass", "", "1.0.0", "dGc", "Menu principal", "barre lat\xC3\xA9rale et d\xC3\xA9tails",
         {{"fond", "#050805"}, {"texte", "#E8F5E8"}, {"selection", "#2EA043"}, {"cadre", "#1F5F28"}},
         {{"Guide TV", {"Programme", "Rappels"}},
          {"Cha\xC3\xAEnes", {"TV", "Radio"}},
          {"Installation", {"Recherche auto", "Recherche manuelle", "R\xC3\xA9glage antenne", "R\xC3\xA9glages usine"}},
          {"Syst\xC3\xA8me", {"Langue", "Affichage", "Mot de passe"}},
          {"Multim\xC3\xA9" "dia", {"Photos", "Musique"}},
          {"Jeux", {"Sudoku"}}},
         "Installation"},
        {"FTE", "", "0.0.0", "fTe", "Menu principal", "grille de six tuiles",
         {{"fond", "#4A0808"}, {"texte", "#FFF2E0"}, {"selection", "#FF9A2E"}, {"cadre", "#A02A10"}},
         {{"Installation", {"Satellite", "Recherche", "Positionneur DiSEqC"}},
          {"Cha\xC3\xAEnes", {"TV", "Radio", "Trier"}},
          {"Guide TV", {"Aujourd'hui", "Semaine"}},
          {"Syst\xC3\xA8me", {"Langue", "Heure", "Sortie vid\xC3\xA9o"}},
          {"Multim\xC3\xA9" "dia", {"Photos", "Musique"}},
          {"Outils", {"Informations", "Mise \xC3\xA0 jour"}}},
         "Installation"},
        {"Starsat", "", "1.0.0", "jzA", "Menu principal", "rang\xC3\xA9" "e d'ic\xC3\xB4nes rondes sous les \xC3\xA9toiles",
         {{"fond", "#0A1433"}, {"texte", "#FFFFFF"}, {"selection", "#E6B422"}, {"etoiles", "#FFD700"}},
         {{"Guide TV", {"Programme"}},
          {"Installation", {"Recherche auto", "Recherche aveugle", "Motorisation"}},
          {"Liste des cha\xC3\xAEnes", {"Toutes les cha\xC3\xAEnes", "Favoris", "Trier les cha\xC3\xAEnes"}},
          {"Configuration syst\xC3\xA8me", {"Langue", "Heure", "A/V"}},
          {"Jeux", {"Sudoku", "Othello"}}},
         "Liste des cha\xC3\xAEnes"},
        {"Starnet", "", "1.0.0", "sNt", "Menu", "deux colonnes de boutons arrondis",
         {{"fond", "#2A0F4A"}, {"texte", "#F0F8FF"}, {"selection", "#18D4E0"}, {"cadre", "#6A3FA0"}},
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
    const auto caption = conversion::brandEntry(brand).selectorCaption;
    for (const Design &design : brandDesigns())
        if (design.brand == caption)
            return design;
    throw std::logic_error("no design for " + std::string(caption));
}

// The two records that follow the brand blocks in the payload. The program
// copies them with the rest and never reads them.
inline const std::vector<Design> &furtherRecords()
{
    static const std::vector<Design> records = {
        {"Commun", "ScriptOSD", "1.0.0", "osd", "Bandeau d'information", "bandeau",
         {{"fond", "#101010"}, {"texte", "#FFFFFF"}},
         {{"Bandeau", {"Nom de la cha\xC3\xAEne", "Heure", "Programme en cours"}}},
         "Bandeau"},
        {"Commun", "ScriptFont", "1.0.0", "fnt", "Polices", "table",
         {{"texte", "#FFFFFF"}},
         {{"Polices", {"Petite", "Normale", "Grande"}}},
         "Polices"},
    };
    return records;
}

} // namespace brand_designs
