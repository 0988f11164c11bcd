#pragma once

namespace citybus::shaders {

// Instanced, lit, fogged primitives, built in variants with TEXTURED and SHADOWS defined or not.
// The software rasteriser shades every pixel on the CPU and pays for every interpolated value, so
// the work per pixel is kept small: sunlight is worked out per vertex (the primitives' faces are
// flat or finely divided), fog goes by depth along the view, one filtered tap softens shadow
// edges, and plain colours skip the texture. Textures tile in object-space metres on the plane
// facing the vertex normal, so a stretched box keeps square pavement slabs.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uEye;
uniform vec3 uViewDirection;
uniform vec3 uSunDirection;
flat out vec4 vColor; // one per instance: nothing to interpolate
out vec2 vLight;      // sunlight 0..1, depth along the view in m
#ifdef TEXTURED
uniform float uTileMetres;
out vec2 vUv;
#endif
#ifdef SHADOWS
uniform mat4 uShadowMatrix;
out vec3 vShadow;
#endif
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    mat3 m = mat3(aModel);
    // The cofactor matrix is the inverse transpose times the determinant: right for any scale.
    mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    vec3 normal = normalize(cofactor * aNormal * sign(dot(m[0], cofactor[0])));
    float sun = max(dot(normal, uSunDirection), 0.0);
    vLight = vec2(sun, dot(world.xyz - uEye, uViewDirection));
    vColor = aColor;
#ifdef TEXTURED
    vec3 metres = aPosition * vec3(length(m[0]), length(m[1]), length(m[2]));
    vec3 n = abs(aNormal);
    vUv = (n.y >= n.x && n.y >= n.z ? metres.xz : (n.x >= n.z ? metres.zy : metres.xy)) / uTileMetres;
#endif
#ifdef SHADOWS
    // Surfaces turned away from the sun need more bias against shadowing themselves.
    vShadow = (uShadowMatrix * world).xyz - vec3(0.0, 0.0, 0.0015 + 0.003 * (1.0 - sun));
#endif
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kMeshFragment = R"(
flat in vec4 vColor;
in vec2 vLight;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform bool uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange; // start, 1 / (end - start)
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
#ifdef SHADOWS
in vec3 vShadow;
uniform sampler2DShadow uShadowMap;
#endif
out vec4 fragColor;
void main() {
#ifdef TEXTURED
    vec4 albedo = texture(uTexture, vUv) * vColor;
#else
    vec4 albedo = vColor;
#endif
    float sun = vLight.x;
#ifdef SHADOWS
    // Outside the map the border's far depth leaves the surface lit.
    sun *= texture(uShadowMap, vShadow);
#endif
    vec3 colour = albedo.rgb * (uAmbient + uSunColor * sun);
    if (uFog) colour = mix(colour, uFogColor, clamp((vLight.y - uFogRange.x) * uFogRange.y, 0.0, 1.0));
    fragColor = vec4(colour, albedo.a);
}
)";

inline constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in mat4 aModel;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * aModel * vec4(aPosition, 1.0); }
)";

inline constexpr const char* kShadowFragment = R"(
void main() {}
)";

// A ball of sky around the eye, coloured per vertex from the sky gradient by the height of its
// direction, so each pixel only passes its interpolated colour on. It sits on the far plane and
// is drawn after the opaque meshes: it shades only the pixels they left.
inline constexpr const char* kSkyVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProjection;
uniform vec3 uEye;
uniform sampler2D uSky;
uniform vec4 uTint;
uniform bool uFog;
uniform vec3 uFogColor;
out vec3 vColor;
void main() {
    vec3 direction = normalize(aPosition);
    vec3 sky = textureLod(uSky, vec2(0.5, max(direction.y, 0.0)), 0.0).rgb * uTint.rgb;
    // Below the horizon, past the end of the ground: the fog, or a darker horizon like haze.
    vColor = direction.y < 0.0 ? (uFog ? uFogColor : sky * 0.85) : sky;
    gl_Position = (uViewProjection * vec4(uEye + direction * 1000.0, 1.0)).xyww;
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

} // namespace citybus::shaders
