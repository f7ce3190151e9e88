#include "tools/train_ocr/training.h"

#include "base/text.h"

#include <linear.h>

#include <atomic>
#include <cstdio>
#include <future>

namespace notavio {

namespace {

int g_threadCount = 1;

template <class T>
std::string FormatList(std::span<const T> values)
{
    constexpr std::size_t kLineLength = 108;
    std::string text = "{";
    std::size_t lineStart = 0;
    for (const T value : values) {
        if (text.size() - lineStart > kLineLength) {
            text += '\n';
            lineStart = text.size();
        }
        text += Format("%.4g,", static_cast<double>(value));
    }
    text.back() = '}';
    return text;
}

} // namespace

void SetThreadCount(int count)
{
    g_threadCount = count;
}

void RunJobs(std::size_t count, const std::function<void(std::size_t)>& work)
{
    std::atomic<std::size_t> next = 0;
    std::vector<std::future<void>> threads;
    for (int thread = 0; thread < g_threadCount; ++thread) {
        threads.push_back(std::async(std::launch::async, [&] {
            for (std::size_t job = next++; job < count; job = next++)
                work(job);
        }));
    }
    for (std::future<void>& thread : threads)
        thread.get();
}

TSamples CollectSamples(std::size_t jobCount, const std::function<void(std::size_t, TSamples&)>& make)
{
    std::vector<TSamples> batches(jobCount);
    RunJobs(jobCount, [&](std::size_t job) { make(job, batches[job]); });
    TSamples samples;
    for (const TSamples& batch : batches)
        samples.insert(samples.end(), batch.begin(), batch.end());
    return samples;
}

CSvmTrainer::CSvmTrainer(const TSamples& samples)
{
    set_print_string_function([](const char*) {});
    const double count = static_cast<double>(samples.size());
    for (int feature = 0; feature < kFeatureCount; ++feature) {
        double sum = 0;
        double squares = 0;
        for (const TSample& sample : samples) {
            sum += sample.features[feature];
            squares += sample.features[feature] * sample.features[feature];
        }
        m_means[feature] = sum / count;
        // The added variance keeps a feature that is nearly always 0 from being blown up.
        constexpr double kRoundingVariance = 4;
        m_scales[feature] = 1 / std::sqrt(squares / count - m_means[feature] * m_means[feature] + kRoundingVariance);
    }
}

// Only the cases near the boundary shape it, so the solver gets a few to begin with and then those that it got wrong.
TLinearFunction<> CSvmTrainer::Train(const TSampleRefs& positives, const TSampleRefs& negatives,
                                     const TSvmOptions& options) const
{
    constexpr std::size_t kFirstCases = 2000;
    constexpr double kNearBoundary = 1.15;
    constexpr int kMaxRounds = 8;

    std::vector<TCase> active;
    std::vector<TCase> waiting;
    for (const auto& [samples, side] : {std::pair(&positives, 1.0), std::pair(&negatives, -1.0)}) {
        const std::size_t stride = samples->size() / kFirstCases + 1;
        for (std::size_t index = 0; index < samples->size(); ++index)
            (index % stride == 0 ? active : waiting).push_back({(*samples)[index], side});
    }

    for (int round = 1;; ++round) {
        const TLinearFunction<> function = Solve(active, options);
        const std::size_t solved = active.size();
        std::size_t missed = 0;
        std::erase_if(waiting, [&](const TCase& candidate) {
            const double margin = candidate.side * function.Evaluate(candidate.sample->features);
            missed += margin < 1;
            if (margin < kNearBoundary)
                active.push_back(candidate);
            return margin < kNearBoundary;
        });
        if (missed <= solved / 200 || round == kMaxRounds)
            return function;
    }
}

TLinearFunction<> CSvmTrainer::Train(const TSamples& samples, const std::function<bool(const TSample&)>& isPositive,
                                     const TSvmOptions& options) const
{
    TSampleRefs positives;
    TSampleRefs negatives;
    for (const TSample& sample : samples)
        (isPositive(sample) ? positives : negatives).push_back(&sample);
    return Train(positives, negatives, options);
}

TLinearFunction<> CSvmTrainer::Solve(const std::vector<TCase>& cases, const TSvmOptions& options) const
{
    // LIBLINEAR counts the bias among the weights; a large constant input leaves it nearly free.
    constexpr double kBiasInput = 5;
    const int inputs = options.inputCount;
    std::vector<feature_node> nodes;
    nodes.reserve(cases.size() * (inputs + 2));
    std::vector<feature_node*> rows;
    std::vector<double> sides;
    for (const TCase& one : cases) {
        rows.push_back(nodes.data() + nodes.size());
        sides.push_back(one.side);
        for (int input = 0; input < inputs; ++input)
            nodes.push_back({input + 1, (one.sample->features[input] - m_means[input]) * m_scales[input]});
        nodes.push_back({inputs + 1, kBiasInput});
        nodes.push_back({-1, 0});
    }

    const problem task{static_cast<int>(cases.size()), inputs + 1, sides.data(), rows.data(), kBiasInput};
    int positiveLabel = 1;
    double positiveWeight = options.positiveWeight;
    // The primal solver draws no random numbers.
    const parameter settings{.solver_type = L2R_L2LOSS_SVC,
                             .eps = 0.001,
                             .C = options.cost,
                             .nr_weight = 1,
                             .weight_label = &positiveLabel,
                             .weight = &positiveWeight};
    model* solution = train(&task, &settings);
    const int positive = solution->label[0] == positiveLabel ? 0 : 1;

    TLinearFunction<> function{};
    double bias = get_decfun_bias(solution, positive);
    for (int input = 0; input < inputs; ++input) {
        function.weights[input] = RoundForTable(get_decfun_coef(solution, input + 1, positive) * m_scales[input]);
        bias -= function.weights[input] * m_means[input];
    }
    function.bias = RoundForTable(bias);
    free_and_destroy_model(&solution);
    return function;
}

float RoundForTable(double value)
{
    return static_cast<float>(ParseDouble(Format("%.4g", value)).value());
}

std::string FormatFunction(float bias, std::span<const float> weights)
{
    return Format("{%.4g,\n%s},\n", bias, FormatList(weights).c_str());
}

std::string FormatFeatures(const TFeatures& features)
{
    return FormatList<std::int16_t>(features) + ",\n";
}

void ReportShare(const std::string& what, std::size_t count, std::size_t total)
{
    std::printf("%6.2f%% of %6zu %s\n", 100.0 * double(count) / double(std::max<std::size_t>(total, 1)), total,
                what.c_str());
    std::fflush(stdout);
}

} // namespace notavio
