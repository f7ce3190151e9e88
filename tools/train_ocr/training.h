// What all the models' training shares: samples, threads, LIBLINEAR and the text of the tables.
#pragma once

#include "ocr/classifiers/linear_model.h"

#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace notavio {

struct TSample {
    TFeatures features;
    int label = kNoClass; // kNoClass for what no class may accept
    bool italic = false;
};

using TSamples = std::vector<TSample>;
using TSampleRefs = std::vector<const TSample*>;

void SetThreadCount(int count);
void RunJobs(std::size_t count, const std::function<void(std::size_t job)>& work);
// The samples of all jobs, in the jobs' order.
TSamples CollectSamples(std::size_t jobCount, const std::function<void(std::size_t job, TSamples& samples)>& make);

struct TSvmOptions {
    double cost = 0.01;        // of an error, against the size of the weights on standardised features
    double positiveWeight = 1; // how much more a missed positive costs
    int inputCount = kFeatureCount;
};

// Trains two-class machines on features that it standardises by one set of samples.
class CSvmTrainer {
public:
    explicit CSvmTrainer(const TSamples& samples);

    // The result is rounded as the tables will hold it.
    TLinearFunction<> Train(const TSampleRefs& positives, const TSampleRefs& negatives,
                            const TSvmOptions& options) const;
    TLinearFunction<> Train(const TSamples& samples, const std::function<bool(const TSample&)>& isPositive,
                            const TSvmOptions& options) const;

private:
    struct TCase {
        const TSample* sample;
        double side;
    };

    TLinearFunction<> Solve(const std::vector<TCase>& cases, const TSvmOptions& options) const;

    std::array<double, kFeatureCount> m_means{};
    std::array<double, kFeatureCount> m_scales{};
};

float RoundForTable(double value);
// As an initialiser, with a comma and a line end after it.
std::string FormatFunction(float bias, std::span<const float> weights);
std::string FormatFeatures(const TFeatures& features);

void ReportShare(const std::string& what, std::size_t count, std::size_t total);

// Each trains one model, reports how well it does on what it has not seen, and returns the text of its table.
std::string TrainLetterModel();
std::string TrainDigitModel();
// The folder may hold crops from real pages; see main.cpp.
std::string TrainNoteGlyphModel(const std::filesystem::path& crops);
std::string TrainJumpSignModel(const std::filesystem::path& crops);

} // namespace notavio
