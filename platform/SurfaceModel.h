#pragma once
// The electrostatic model of a surface and what each model has: its capacitances and its
// charged planes. No Qt, so that the fitting engine takes it too.

namespace platform {

// In the order of the surface tab's options (element i of CCM, ECCM, DLM, Stern, TpLM, TPM);
// TpLM is the triple-layer model's option name.
enum class SurfaceModel { CCM, ECCM, DLM, Stern, TLM, TPM, TpLM = TLM };

// C1, the capacitance next to the surface plane: every model but the DLM.
constexpr bool needsC1(SurfaceModel model) { return model != SurfaceModel::DLM; }
// C2, the capacitance between the first and the second plane.
constexpr bool needsC2(SurfaceModel model)
{
    return model == SurfaceModel::ECCM || model == SurfaceModel::TLM || model == SurfaceModel::TPM;
}

// The planes whose charges a surface species may carry besides Q0.
constexpr bool usesPlane1(SurfaceModel model) { return needsC2(model); }
constexpr bool usesPlane2(SurfaceModel model) { return model == SurfaceModel::Stern || model == SurfaceModel::TPM; }

// The models that end in a diffuse layer.
constexpr bool hasDiffuseLayer(SurfaceModel model)
{
    return model == SurfaceModel::DLM || model == SurfaceModel::Stern || model == SurfaceModel::TLM
        || model == SurfaceModel::TPM;
}

} // namespace platform
