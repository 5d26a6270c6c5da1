#pragma once

#include <numeric>
#include <stdexcept>
#include <vector>

namespace tarnex {

/// The average of the last few samples. The start value always counts as one more.
class RollingAverage {
public:
    RollingAverage(int numSamples, float start) : startValue(start) {
        if (numSamples <= 0) throw std::out_of_range("numSamples can't be negative or 0.");
        samples.assign(static_cast<std::size_t>(numSamples), start);
    }

    [[nodiscard]] float Average() const {
        if (index == 0) return startValue;
        return std::accumulate(samples.begin(), samples.end(), startValue) / static_cast<float>(samples.size() + 1);
    }
    void AddSample(float value) { samples[index++ % samples.size()] = value; }
    void ClearSamples() {
        index = 0;
        samples.assign(samples.size(), 0);
    }

private:
    std::vector<float> samples;
    std::size_t index = 0;
    float startValue;
};

}  // namespace tarnex
