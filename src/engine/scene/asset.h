#pragma once

#include <string>
#include <vector>

#include "engine/scene/type.h"

namespace tarnex {

/// Shared, mutable data with a name. Those in content/assets are loaded on first use and live as long as the process.
class Asset : public Managed {
public:
    static void Describe(Type<Asset>& type);

    /// The last step of its path.
    [[nodiscard]] const std::string& Name() const { return assetName; }
    void SetName(std::string name) { assetName = std::move(name); }
    /// Empty for one that was made at run time.
    [[nodiscard]] const std::string& AssetPath() const { return assetPath; }
    [[nodiscard]] std::string ToString() const override;

protected:
    /// After its fields were loaded or copied.
    virtual void OnLoaded() {}
    virtual void OnDestroy() {}
    /// Run by the content check. Log an error or throw to refuse the asset.
    virtual void OnValidate() {}

private:
    friend class Assets;
    friend class AssetStore;

    std::string assetName;
    std::string assetPath;
};

class Assets {
public:
    /// By path, or by name alone when just one `T` has it. A missing one is none.
    template <class T>
    [[nodiscard]] static Ref<T> Load(std::string_view pathOrName) {
        Managed* found = Find(pathOrName, CastTargetOf<T>());
        return found ? static_cast<T*>(found->CastTo(CastTargetOf<T>())) : nullptr;
    }

    /// Every `T` in a folder and below it ("" for all): files by path, and the assets of one file as it lists them.
    template <class T>
    [[nodiscard]] static std::vector<Ref<T>> LoadAll(std::string_view folder = {}) {
        std::vector<Ref<T>> found;
        for (Managed* asset : FindAll(folder, CastTargetOf<T>())) {
            found.emplace_back(static_cast<T*>(asset->CastTo(CastTargetOf<T>())));
        }
        return found;
    }

    /// An asset made at run time lives until it is destroyed, or until `UnloadUnused` finds no Ref to it.
    template <class T, class... Args>
    static Ref<T> Create(std::string name = {}, Args&&... args) {
        T* made = new T(std::forward<Args>(args)...);
        Adopt(*made, std::move(name));
        return made;
    }

    /// Copies the described fields.
    template <class T>
    static Ref<T> Clone(const Ref<T>& source) {
        return static_cast<T*>(&CloneAsset(*source));
    }

    /// Runs by itself with every scene load.
    static void UnloadUnused();

    [[nodiscard]] static Managed* Find(std::string_view pathOrName, const CastTarget& wanted);

private:
    static std::vector<Managed*> FindAll(std::string_view folder, const CastTarget& wanted);
    static void Adopt(Asset& asset, std::string name);
    static Asset& CloneAsset(const Asset& source);
};

}  // namespace tarnex
