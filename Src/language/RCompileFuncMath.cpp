#include "RBuiltinText.h"
#include "RCompile.h"
#include "RList.h"

#include <chrono>
#include <cmath>

using namespace rbuiltin;

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;

double Number(RList* args, int index)
{
    return static_cast<RVariant*>(args->Get(index))->data.d;
}

RVariant Double(double value)
{
    RVariant result(kDouble);
    result.data.d = value;
    return result;
}

double SinDegrees(double angle)
{
    return std::sin(angle * kRadiansPerDegree);
}

double CosDegrees(double angle)
{
    return std::cos(angle * kRadiansPerDegree);
}

double TanDegrees(double angle)
{
    // Where the tangent has its poles, the rounded radians would give a huge number instead.
    const double remainder = std::fmod(angle, 360.0);
    if (remainder == 90 || remainder == -90 || remainder == 270 || remainder == -270)
        return 0.0;
    return std::tan(angle * kRadiansPerDegree);
}

double Absolute(double x)
{
    return std::fabs(x);
}

double RoundUp(double x)
{
    return std::ceil(x);
}

double RoundDown(double x)
{
    return std::floor(x);
}

double Exponential(double x)
{
    return std::exp(x);
}

double NaturalLog(double x)
{
    return std::log(x);
}

double DecimalLog(double x)
{
    return std::log10(x);
}

} // namespace

RVariant RCompile::MathFunction(_node* node, RList* args, double (*function)(double))
{
    CheckArguments(node, args, nullptr, 1, kDouble, -1, -1, -1, -1, 0);
    return Double(function(Number(args, 0)));
}

// clang-format off
RVariant RCompile::Abs(_node* node, RList* args) { return MathFunction(node, args, Absolute); }
RVariant RCompile::Ceil(_node* node, RList* args) { return MathFunction(node, args, RoundUp); }
RVariant RCompile::Floor(_node* node, RList* args) { return MathFunction(node, args, RoundDown); }
RVariant RCompile::Exp(_node* node, RList* args) { return MathFunction(node, args, Exponential); }
RVariant RCompile::Log(_node* node, RList* args) { return MathFunction(node, args, NaturalLog); }
RVariant RCompile::Log10(_node* node, RList* args) { return MathFunction(node, args, DecimalLog); }
RVariant RCompile::Sin(_node* node, RList* args) { return MathFunction(node, args, SinDegrees); }
RVariant RCompile::Cos(_node* node, RList* args) { return MathFunction(node, args, CosDegrees); }
RVariant RCompile::Tan(_node* node, RList* args) { return MathFunction(node, args, TanDegrees); }
// clang-format on

RVariant RCompile::Pow(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 2, kDouble, kDouble, -1, -1, -1, 0);
    return Double(std::pow(Number(args, 0), Number(args, 1)));
}

RVariant RCompile::Sqrt(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 1, kDouble, -1, -1, -1, -1, 0);
    const double x = Number(args, 0);
    if (x < 0)
        RuntimeError(node, "Invalid value for square-root.");
    return Double(std::sqrt(x));
}

RVariant RCompile::Max(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 2, kDouble, kDouble, -1, -1, -1, 0);
    const double a = Number(args, 0);
    const double b = Number(args, 1);
    return Double(a >= b ? a : b);
}

RVariant RCompile::Min(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 2, kDouble, kDouble, -1, -1, -1, 0);
    const double a = Number(args, 0);
    const double b = Number(args, 1);
    return Double(b >= a ? a : b);
}

RVariant RCompile::Random(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 1, kInt, -1, -1, -1, -1, 0);
    if (!randomSeeded) {
        randomSequence.Seed(unsigned(std::chrono::system_clock::now().time_since_epoch().count()));
        randomSeeded = 1;
    }
    const int max = static_cast<RVariant*>(args->Get(0))->data.i;
    if (max <= 0)
        RuntimeError(node, "Invalid maximum value for random.");
    return RVariant(kInt, randomSequence.Next() % max);
}

RVariant RCompile::SRand(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 1, kInt, -1, -1, -1, -1, 0);
    randomSequence.Seed(unsigned(static_cast<RVariant*>(args->Get(0))->data.i));
    randomSeeded = 1;
    return RVariant(kInt, 0);
}
