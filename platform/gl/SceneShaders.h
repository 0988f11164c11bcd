#pragma once

namespace citybus::shaders {

// Instanced, lit, fogged meshes, built in variants with TEXTURED, SHADOWS and VERTEX_COLOR (a
// model's own colours) defined or not. The software rasteriser shades every pixel on the CPU and
// pays for every interpolated value, so the work per pixel is kept small: sunlight is worked out
// per vertex (faces are flat or finely divided); a textured primitive's colour is one per
// instance, passed flat, while untextured meshes (models, and primitives reading white vertex
// colours) are lit per vertex and passed on as one colour, the sun's share kept apart only where a
// shadow map decides it; fog goes by depth along the view, which
// interpolates exactly; plain colours skip the texture. Textures tile in object-space metres on
// the plane facing the vertex normal, so a stretched box keeps square pavement slabs.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uEye;
uniform vec3 uViewDirection;
uniform vec3 uSunDirection;
uniform bool uFog;
uniform vec2 uFogRange; // start, 1 / (end - start)
#ifdef VERTEX_COLOR
layout(location = 7) in vec4 aVertexColor;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec4 uVeil; // a backdrop's colour mixed in by its alpha (0: none), the fog colour veiled alike
out vec4 vBase; // lit colour and alpha (without the sun where a shadow map decides it)
out float vFog; // 0 clear .. 1 fogged, clamped per pixel
#ifdef SHADOWS
out vec3 vSun;
#endif
#else
flat out vec4 vAlbedo; // one per instance: nothing to interpolate
out vec2 vLight;       // sunlight 0..1, fog 0..1 (clamped per pixel)
#endif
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
    float fog = uFog ? (dot(world.xyz - uEye, uViewDirection) - uFogRange.x) * uFogRange.y : 0.0;
#ifdef VERTEX_COLOR
    vec4 albedo = aColor * aVertexColor;
#ifdef SHADOWS
    vBase = vec4(albedo.rgb * uAmbient, albedo.a);
    vSun = albedo.rgb * uSunColor * sun;
#else
    vBase = vec4(albedo.rgb * (uAmbient + uSunColor * sun), albedo.a);
#endif
    vFog = fog;
    // Mixing is linear, so a veil over the fogged pixel is the veiled colour fogged with the veiled
    // fog colour: it costs nothing per pixel. A lit colour past white is clamped first, as the
    // screen would have stored it.
    if (uVeil.a > 0.0) {
#ifdef SHADOWS
        vBase.rgb = mix(vBase.rgb, uVeil.rgb, uVeil.a);
        vSun *= 1.0 - uVeil.a;
#else
        vBase.rgb = mix(min(vBase.rgb, vec3(1.0)), uVeil.rgb, uVeil.a);
#endif
    }
#else
    vAlbedo = aColor;
    vLight = vec2(sun, fog);
#endif
#ifdef SHADOWS
    // Surfaces turned away from the sun need more bias against shadowing themselves.
    vShadow = (uShadowMatrix * world).xyz - vec3(0.0, 0.0, 0.0015 + 0.003 * (1.0 - sun));
#endif
#ifdef TEXTURED
    vec3 metres = aPosition * vec3(length(m[0]), length(m[1]), length(m[2]));
    vec3 n = abs(aNormal);
    vUv = (n.y >= n.x && n.y >= n.z ? metres.xz : (n.x >= n.z ? metres.zy : metres.xy)) / uTileMetres;
#endif
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kMeshFragment = R"(
uniform vec3 uFogColor;
#ifdef VERTEX_COLOR
in vec4 vBase;
in float vFog;
#ifdef SHADOWS
in vec3 vSun;
#endif
#else
uniform vec3 uSunColor;
uniform vec3 uAmbient;
flat in vec4 vAlbedo;
in vec2 vLight;
#endif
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
#ifdef SHADOWS
    // Outside the map the border's far depth leaves the surface lit.
    float lit = texture(uShadowMap, vShadow);
#else
    float lit = 1.0;
#endif
#ifdef VERTEX_COLOR
    vec4 colour = vBase;
#ifdef SHADOWS
    colour.rgb += vSun * lit;
#endif
    float fog = vFog;
#else
    vec4 colour = vec4(vAlbedo.rgb * (uAmbient + uSunColor * (vLight.x * lit)), vAlbedo.a);
    float fog = vLight.y;
#endif
#ifdef TEXTURED
    colour *= texture(uTexture, vUv);
#endif
    fragColor = vec4(mix(colour.rgb, uFogColor, clamp(fog, 0.0, 1.0)), colour.a);
}
)";

// Blob shadows: a unit square on the ground per instance, darkest in the middle and fading out
// towards its edge as a rounded rectangle, faded by the fog too. Blended over the ground.
inline constexpr const char* kBlobVertex = R"(
layout(location = 0) in vec3 aPosition; // the quad primitive: -0.5..0.5 in XY
layout(location = 2) in mat4 aModel;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uEye;
uniform vec3 uViewDirection;
uniform bool uFog;
uniform vec2 uFogRange;
out vec2 vAcross; // -1..1 over the square
flat out float vOpacity;
void main() {
    vec4 world = aModel * vec4(aPosition.x, 0.0, aPosition.y, 1.0);
    vAcross = aPosition.xy * 2.0;
    float fog = uFog ? clamp((dot(world.xyz - uEye, uViewDirection) - uFogRange.x) * uFogRange.y, 0.0, 1.0) : 0.0;
    vOpacity = aColor.a * (1.0 - fog);
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kBlobFragment = R"(
in vec2 vAcross;
flat in float vOpacity;
uniform vec3 uVeilShare; // a veil's colour times its alpha; black without one
out vec4 fragColor;
void main() {
    // Flat in the middle, fading over the outer 40 % of each half.
    vec2 edge = max(abs(vAcross) - 0.6, 0.0) / 0.4;
    float fade = clamp(1.0 - dot(edge, edge), 0.0, 1.0);
    // Black under a veil is the veil's own share of colour: blended, it darkens the veiled ground
    // as the veil laid over a darkened ground would.
    fragColor = vec4(uVeilShare, vOpacity * fade * fade);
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

// The sky after the first frame: a ball around the eye, coloured per vertex from the gradient by
// the height of its direction, so each pixel only passes its interpolated colour on (cheaper per
// pixel than the models' program, which draws it in the first frame so that frame makes no code
// for a program of its own). It sits on the far plane and is drawn after the opaque meshes: it
// shades only the pixels they left.
inline constexpr const char* kSkyVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProjection;
uniform vec3 uEye;
uniform sampler2D uSky;
uniform vec4 uTint;
uniform bool uFog;
uniform vec3 uFogColor;
uniform vec4 uVeil; // as the models' program takes it
out vec3 vColor;
void main() {
    vec3 direction = normalize(aPosition);
    vec3 sky = textureLod(uSky, vec2(0.5, max(direction.y, 0.0)), 0.0).rgb * uTint.rgb;
    // Below the horizon, past the end of the ground: the fog, or a darker horizon like haze.
    vColor = mix(direction.y < 0.0 ? (uFog ? uFogColor : sky * 0.85) : sky, uVeil.rgb, uVeil.a);
    gl_Position = (uViewProjection * vec4(uEye + direction * 1000.0, 1.0)).xyww;
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

} // namespace citybus::shaders
