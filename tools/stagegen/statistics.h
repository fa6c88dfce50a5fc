// The two statistics the play order and the run's summary share: the median of a list, and the
// rank correlation of two lists (Spearman's, ties sharing their mean rank).
#pragma once

#include <vector>

double Median(std::vector<double> values);
double RankCorrelation(const std::vector<double>& a, const std::vector<double>& b);
