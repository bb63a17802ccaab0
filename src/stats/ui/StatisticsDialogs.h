// The dialogs that ask what a statistics window is to show: the span, measure and filters of
// "Collocate Statistics", the reference corpus and filters of a keyword list, and the length,
// filters and cluster position of an n-gram list. Modal; user-interface thread only.
#pragma once

#include <string>
#include <vector>

#include "stats/Associations.h"
#include "stats/Keywords.h"
#include "stats/Ngrams.h"

class QWidget;

struct TKeywordRequest {
    std::vector<std::string> References;  // texts, or saved batch frequency files
    TKeywordQuery Query;
};

struct TNgramRequest {
    int N = 3;
    bool Sentences = false;  // sentence ends are boundaries
    bool Clusters = false;   // only the n-grams holding a hit of the concordance
    TClusterPosition Position = TClusterPosition::Any;
    TNgramQuery Query = {5, 1, {}};  // a window of every n-gram once would be mostly noise
};

// Each fills its request and gives true for OK, false for Cancel.
bool AskAssociationQuery(QWidget* parent, TAssociationQuery& query);
bool AskKeywordRequest(QWidget* parent, TKeywordRequest& request);
// clustersPossible: a concordance is at hand whose hits the clusters may hold.
bool AskNgramRequest(QWidget* parent, bool clustersPossible, TNgramRequest& request);
