/*
 * Checks an edited heading and puts it into the headings list. Check and store trim the name in
 * the same way, so the name compared is the name stored.
 */
#include "search/HeadingEditRules.h"

#include "text/CharTables.h"
#include "text/TextFunctions.h"

bool HeadingFieldsComplete(const THeadingFields& fields) {
    for (const std::string* text : {&fields.Name, &fields.Record.HeadStart, &fields.Record.HeadStop,
                                    &fields.Record.TextStart, &fields.Record.TextStop})
        if (TrimSpaces(*text).empty()) return false;
    return true;
}

std::string HeadingNameRefusal(const THeadingsList& list, const TCharTables& tables, const THeadingFields& fields,
                               int editedIndex) {
    const std::string name = TrimSpaces(fields.Name);
    for (int i = 0; i < list.Count(); ++i) {
        // The edited heading is not compared with itself, so it may keep its name or change only
        // its case. The index -1 of a new heading skips nothing.
        if (i == editedIndex) continue;
        if (tables.CompareTextLocale(list.Item(i).Name, name, true) == 0)
            return "Heading with name \"" + name + "\" already exists.";
    }
    return {};
}

void StoreHeading(THeadingsList& list, const THeadingFields& fields, int editedIndex) {
    const std::string name = TrimSpaces(fields.Name);
    // An index outside the list, such as -1, means a new heading.
    if (editedIndex >= 0 && editedIndex < list.Count())
        list.Replace(editedIndex, name, fields.Record);
    else
        list.Add(name, fields.Record);
}
